#pragma once

#include "SqlTree.h"

namespace server::dialect {

// Name of the function that concatenates as Oracle's || does: NULL counts as '', numbers
// read as Oracle writes them (7, not 7.0), and an empty result is NULL.
inline constexpr const char* kConcatFunction = "ORA_CONCAT";

// At this level, every chain a || b || ... becomes ORA_CONCAT(a, b, ...) (|| binding looser
// than * and /, as in Oracle), and division always divides as decimals (Oracle has no
// integer division: 7 / 2 is 3.5).
void rewriteOperators(Seq& seq);

} // namespace server::dialect
