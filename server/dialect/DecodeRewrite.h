#pragma once

#include "SqlTree.h"

namespace server::dialect {

// DECODE(expr, search, result, ..., [default]) at this level becomes a CASE expression, which
// SQLite evaluates lazily as Oracle does (a routine in an unchosen branch is never called).
// NULL matches NULL, as in Oracle.
void rewriteDecode(Seq& seq);

} // namespace server::dialect
