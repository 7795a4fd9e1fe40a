#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Gives every ORDER BY item of the sequence Oracle's order of NULLs, which SQLite reverses:
// last in ascending order, first in descending order (unless the item says otherwise).
//
// A SELECT that orders the rows of one grouped subquery by its group keys (the subquery first in
// FROM, other tables only LEFT JOINed to it, no WHERE, plain columns selected) sorts once: the
// subquery groups by the order's keys first, NULLs last where the order puts them last, then by
// its other keys as written, and the outer ORDER BY goes. SQLite hands out a grouping's rows in
// the order of its keys and keeps the order of its first table through LEFT JOINs; its sorter
// keeps rows of equal keys in the order they came, so the rows and their order are those of the
// two sorts. A grouping over a subquery goes by one ORA_GROUP_KEY of its keys (GroupKey.h); over a
// table, by its keys one by one (each after its IS NULL where NULLs come last), which an index
// may serve.
void rewriteOrderBy(Seq& seq);

} // namespace server::dialect
