#pragma once

struct sqlite3;

namespace server::dialect {

// ORA_GROUP_KEY('LF…', k1, k2, …): one value standing for a grouping's keys. Two key lists give
// the same value exactly when SQLite's GROUP BY would put them in one group (under BINARY, the
// collation of every column of the server's tables), and the values sort (memcmp) as SQLite
// sorts the lists key by key, each key's NULLs last for an 'L' and first for an 'F' in the first
// argument. Grouping by it sorts on one key compared as bytes instead of many keys compared
// value by value, which costs most where the keys are mostly equal (a summary's NULLs).
// It is a TEXT of bytes that are not UTF-8, never shown: SQLite compares texts under BINARY by
// memcmp, and its sorter takes a short path for a leading text field.
inline constexpr const char* kGroupKeyFunction = "ORA_GROUP_KEY";
// ORA_GROUP_REALS(): which keys of the row's ORA_GROUP_KEY, called just before it in the same
// row, hold a REAL, bit n - 1 for the n-th (up to 63): the key holds a number's value only, and
// 5.0 and 5 are one group.
inline constexpr const char* kGroupRealsFunction = "ORA_GROUP_REALS";
// ORA_GROUP_PART(key, n[, reals]): the n-th key back from such a value, a number as a REAL where
// the mask says so and otherwise a whole number as an INTEGER.
inline constexpr const char* kGroupPartFunction = "ORA_GROUP_PART";

void registerGroupKey(sqlite3* db);

} // namespace server::dialect
