#pragma once

#include "SqlTree.h"

namespace server::dialect {

// Gives every ORDER BY item of the sequence Oracle's order of NULLs, which SQLite reverses:
// last in ascending order, first in descending order (unless the item says otherwise).
void rewriteOrderBy(Seq& seq);

} // namespace server::dialect
