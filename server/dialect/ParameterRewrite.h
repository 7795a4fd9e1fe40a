#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// ORA_COMPARAND(x): a whole REAL as the INTEGER it equals, any other value as it is.
inline constexpr const char* kComparandFunction = "ORA_COMPARAND";

// A bound parameter compared with a number at this level (CASE :P WHEN …, :P = 0, 1 <> :P) is
// compared through ORA_COMPARAND(:P). A host binds whole numbers as REALs (a flag as 1.0);
// SQLite compares two INTEGERs inline but an INTEGER with a REAL through its general routine,
// row after row, while either way the answer is the same. The call, on a parameter alone, is
// worked out once per execution.
void rewriteParameterComparisons(Seq& seq);

} // namespace server::dialect
