#pragma once

#include "SelectBlock.h"

namespace platform::sql {

// Turns START WITH ... CONNECT BY PRIOR ... over one table into a recursive common table
// expression that walks every descendant at any depth. The walk is a UNION of whole rows, so
// a cycle in the data ends it instead of looping. The WHERE clause filters the walked rows,
// as in Oracle. cteNumber makes each expression's name unique within a statement.
void rewriteConnectBy(SelectBlock& block, int& cteNumber);

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
