#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// At this level, a * b, a + b and a - b become calls of the decimal functions
// (DecimalFunctions.h), left to right with * before + and -, so that numbers add, subtract and
// multiply as Oracle's NUMBER does. Division stays binary (Oracle's is inexact too); a factor
// of 1 (the one that makes division decimal) is left as it is. Run after rewriteOperators.
void rewriteDecimalArithmetic(Seq& seq);

} // namespace server::dialect
