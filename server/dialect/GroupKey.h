#pragma once

struct sqlite3;

namespace server::dialect {

// ORA_GROUP_KEY('LF…', k1, k2, …): one BLOB standing for a grouping's keys. Two key lists give
// the same BLOB exactly when SQLite's GROUP BY would put them in one group (under BINARY, the
// collation of every column of the server's tables), and the BLOBs sort (memcmp) as SQLite
// sorts the lists key by key, each key's NULLs last for an 'L' and first for an 'F' in the first
// argument. Grouping by it sorts on one key compared as bytes instead of many keys compared
// value by value, which costs most where the keys are mostly equal (a summary's NULLs).
inline constexpr const char* kGroupKeyFunction = "ORA_GROUP_KEY";

void registerGroupKey(sqlite3* db);

} // namespace server::dialect
