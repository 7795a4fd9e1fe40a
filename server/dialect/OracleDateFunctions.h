#pragma once

#include <string_view>

struct sqlite3;

namespace server::dialect {

// ROUND(date, 'format'), which the adapter calls for ROUND with a text literal or a bound
// parameter as its second argument (a bound number rounds the number to that many places).
inline constexpr std::string_view kRoundDateFunction = "ORA_ROUND_DATE";

// ROUND and TRUNC of a day-based date to the unit a format names (Oracle's "ROUND and TRUNC
// Date Functions": CC, YYYY, IYYY, Q, MM, WW, IW, W, DD, DAY, HH, MI and their synonyms).
// Throws DialectError (ORA-01821) for any other format.
double truncateDate(double days, std::string_view format);
double roundDate(double days, std::string_view format);
// TRUNC(n, places) on the decimal value: 15.79 to 1 place is 15.7, to -1 place 10.
double truncateNumber(double value, int places);

// Registers TRUNC with one and two arguments (a text second argument that is no number is a
// date format) and the ROUND(date, format) function above.
void registerDateFunctions(sqlite3* db);

} // namespace server::dialect
