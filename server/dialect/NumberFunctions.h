#pragma once

struct sqlite3;

namespace server::dialect {

// ROUND(n[, places]), MOD(m, n), FLOOR, CEIL, ABS and SIGN on NUMBER's exact value (MOD(m, 0)
// is m), with their exact forms (ORA_ROUND_X, …), and the comparison helpers ORA_CMP,
// ORA_ABOVE, ORA_BELOW (see DecimalFunctions.h).
void registerNumberFunctions(sqlite3* db);

} // namespace server::dialect
