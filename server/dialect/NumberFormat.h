#pragma once

#include "OracleNumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace server::dialect {

// TO_CHAR(number, format) for the format elements 9, 0, '.', ',', the FM prefix, a leading or
// trailing S and a trailing MI. Without S or MI the text starts with a sign position (a blank
// or '-'); a value too wide for the format shows as '#' over the whole width.
// Throws DialectError for other elements.
std::string formatNumber(const OracleNumber& number, std::string_view format);

// TO_NUMBER(text): digits with an optional sign, decimal point or comma and exponent.
std::optional<OracleNumber> parseNumber(std::string_view text);

} // namespace server::dialect
