#pragma once

struct sqlite3;

namespace server::dialect {

// Functions the decimal rewrite calls for a + b, a - b and a * b: whole numbers stay whole
// numbers, other numbers add, subtract and multiply as the decimals they read as, NULL gives
// NULL.
inline constexpr const char* kAddFunction = "ORA_ADD";
inline constexpr const char* kSubtractFunction = "ORA_SUB";
inline constexpr const char* kMultiplyFunction = "ORA_MUL";

// Registers those functions and SUM(x) (replacing SQLite's one-argument sum, also as a window
// function), which adds as decimals too.
void registerDecimalFunctions(sqlite3* db);

} // namespace server::dialect
