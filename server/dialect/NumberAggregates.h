#pragma once

struct sqlite3;

namespace server::dialect {

// SUM(x) and AVG(x) as Oracle's (also as window functions), and their exact forms ORA_SUM_X
// and ORA_AVG_X (see exactForm): the rows add up exactly, so that their order never matters,
// and the total rounds once to NUMBER's precision (ORA-01426 past its range). SUM over whole
// numbers is a whole number, as SQLite's.
void registerNumberAggregates(sqlite3* db);

} // namespace server::dialect
