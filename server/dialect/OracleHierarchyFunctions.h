#pragma once

struct sqlite3;

namespace server::dialect {

// Registers the function the hierarchical walk calls to stop at a loop in the data
// (kConnectLoopFunction: ORA-01436).
void registerHierarchyFunctions(sqlite3* db);

} // namespace server::dialect
