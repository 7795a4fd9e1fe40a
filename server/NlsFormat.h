#pragma once

#include <QString>
#include <optional>

namespace server {

// The session's implicit conversions of text to numbers and dates, as the ERP's sessions are
// set up: a decimal comma (a dot is accepted when there is no comma, a dot before a comma is a
// thousands separator) and dates written dd/mm/yyyy with an optional hh:mm[:ss].
std::optional<double> parseNumber(const QString& text);
// Day-based value (days since 1899-12-30 plus the fraction of the day).
std::optional<double> parseDate(const QString& text);

} // namespace server
