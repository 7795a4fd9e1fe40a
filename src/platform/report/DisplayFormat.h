#pragma once

#include "platform/db/Variant.h"

#include <QString>

namespace platform::report {

// Display formats of the layouts, in the notation they are written in: number masks such as
// "#,0.00;-#,0.00" (sections positive;negative;zero, "," groups thousands, "0" a required
// digit, "#" an optional one) and date masks such as "dd/mm/yyyy hh:nn" ("nn" minutes, "mm"
// months except right after hours). Separators come from the regional settings (QLocale()).
namespace DisplayFormat {

QString formatNumber(double value, const QString& mask);
QString formatDateTime(double days, const QString& mask);
// The text of a field's value: empty for NULL, the mask applied when there is one, otherwise
// the default text of the value (dates as dd/mm/yyyy, with the time when it is not midnight).
QString formatValue(const platform::db::Variant& value, const QString& mask);
// A mask with day or year letters and no digit placeholders.
bool isDateMask(const QString& mask);

} // namespace DisplayFormat

} // namespace platform::report
