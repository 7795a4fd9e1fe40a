#pragma once

#include <string>
#include <string_view>

namespace server::dialect {

// Dates are day-based values: whole days since 1899-12-30 plus the fraction of the day.
// Format elements: YYYY, YY, MM, DD, HH24, HH (and HH12), MI, SS, text in double quotes and
// punctuation; anything else throws DialectError.

// Whether a format is a date format (it names a day, month, year, hour or second).
bool isDateFormat(std::string_view format);
std::string formatDate(double days, std::string_view format);
// TO_DATE: reads text by the format; missing trailing elements (a time) count as 0.
// Throws DialectError when the text does not fit or is not a valid date.
double parseDate(std::string_view text, std::string_view format);

inline constexpr std::string_view kDefaultDateFormat = "DD/MM/YYYY HH24:MI:SS";

} // namespace server::dialect
