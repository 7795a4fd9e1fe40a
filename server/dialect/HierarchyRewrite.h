#pragma once

#include "platform/sql/SelectBlock.h"

#include <string_view>

namespace server::dialect {

// Turns START WITH ... CONNECT BY [NOCYCLE] PRIOR ... over one table into a recursive common
// table expression that walks the hierarchy as Oracle does: depth first, each root on its own
// (a row under two roots comes back twice), with LEVEL and SYS_CONNECT_BY_PATH. A row that is
// its own ancestor stops the walk there: with NOCYCLE it is left out, without it the statement
// fails with ORA-01436. The walk carries the table's row identifiers and joins the table back,
// so that * and table.* read the table's columns only. The WHERE clause filters the walked
// rows, as in Oracle. cteNumber makes each expression's name unique within a statement.
void rewriteHierarchy(SelectBlock& block, int& cteNumber);

// ORA_CONNECT_LOOP(flag): 1 when flag is 0; fails with ORA-01436 otherwise.
inline constexpr std::string_view kConnectLoopFunction = "ORA_CONNECT_LOOP";

} // namespace server::dialect
