#pragma once

#include "platform/db/Variant.h"

#include <QString>
#include <memory>

namespace platform::report {

// Display formats of the layouts, in the notation they are written in: number masks such as
// "#,0.00;-#,0.00" (sections positive;negative;zero, "," groups thousands, "0" a required
// digit, "#" an optional one) and date masks such as "dd/mm/yyyy hh:nn" ("nn" minutes, "mm"
// months except right after hours). Separators come from the regional settings (QLocale()).
namespace DisplayFormat {

// A number mask parsed once: its sections, and the text or the shape of a value under it.
class NumberMask {
public:
    struct Section {
        QString prefix;
        QString suffix;
        int minIntegerDigits = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
        bool grouped = false;
    };
    // The texts of two values of one shape differ in their digits only.
    struct Shape {
        int section = 0; // -1: not a finite number (kind tells which)
        int integerDigits = 0;
        int fractionDigits = 0;
        int kind = 0; // 1: a minus sign before the section's text
        bool operator==(const Shape&) const = default;
    };

    explicit NumberMask(const QString& mask);
    // The parsed mask, kept for every mask text asked for.
    static std::shared_ptr<const NumberMask> of(const QString& mask);

    QString format(double value) const;
    Shape shape(double value) const;

private:
    int sectionOf(double value, bool zero) const;

    Section m_sections[3];
    int m_count = 1;
};

QString formatNumber(double value, const QString& mask);
QString formatDateTime(double days, const QString& mask);
// The text of a field's value: empty for NULL, the mask applied when there is one, otherwise
// the default text of the value (dates as dd/mm/yyyy, with the time when it is not midnight).
QString formatValue(const platform::db::Variant& value, const QString& mask);
// A mask with day or year letters and no digit placeholders.
bool isDateMask(const QString& mask);

} // namespace DisplayFormat

} // namespace platform::report
