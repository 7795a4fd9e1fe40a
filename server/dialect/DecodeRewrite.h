#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// How many nodes the NULL-safe DECODEs of one statement may add by repeating their subjects.
struct DecodeBudget {
    size_t nodesLeft = 250000;
};

// DECODE(expr, search, result, ..., [default]) at this level becomes a CASE expression, which
// SQLite evaluates lazily as Oracle does (a routine in an unchosen branch is never called).
// NULL matches NULL, as in Oracle.
void rewriteDecode(Seq& seq, DecodeBudget& budget);

} // namespace server::dialect
