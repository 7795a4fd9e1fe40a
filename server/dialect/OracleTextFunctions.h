#pragma once

#include <string_view>

struct sqlite3;

namespace server::dialect {

// TRIM([LEADING | TRAILING | BOTH] [c] FROM x) as ORA_TRIM('L' | 'T' | 'B', c, x).
inline constexpr std::string_view kTrimFunction = "ORA_TRIM";
// ORA_PADDED_COMPARE(a, b): -1, 0 or 1 as Oracle's blank-padded comparison orders a and b
// (the shorter text read as padded with blanks); NULL when either is NULL.
inline constexpr std::string_view kPaddedCompareFunction = "ORA_PADDED_COMPARE";

// Registers Oracle's character functions as Oracle answers them: SUBSTR, INSTR, LTRIM, RTRIM,
// LPAD, RPAD, REPLACE and INITCAP count characters, not bytes, and give NULL for a zero-length
// result; also the two functions above.
void registerTextFunctions(sqlite3* db);

} // namespace server::dialect
