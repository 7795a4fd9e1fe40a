#include "SheetColumnWidths.h"

#include "FontRegistry.h"
#include "platform/db/Variant.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
// The widest column a spreadsheet allows.
constexpr double kMaxWidth = 255;
// Shapes remembered per column; past them, values are measured.
constexpr std::size_t kMaxShapes = 64;
// Days from 30/12/1899 to the first and the last day of four-digit years.
constexpr double kFirstFourDigitDay = -328716;
constexpr double kLastFourDigitDay = 2958465;

// Whether a run of one letter of a date mask reads with as many characters for every date in
// a four-digit year: "dd", "mm", "yyyy", "hh", "nn", "ss"; not "d" (1 or 2), "mmm" (a name).
bool isFixedRun(QChar lower, qsizetype run) {
    if (lower == QLatin1Char('y'))
        return run == 2 || run == 4;
    if (QStringLiteral("dmhns").contains(lower))
        return run == 2;
    return !lower.isLetter() && lower != QLatin1Char('"') && lower != QLatin1Char('\'');
}

bool hasFixedWidth(const QString& mask) {
    for (qsizetype i = 0; i < mask.size();) {
        const QChar lower = mask[i].toLower();
        qsizetype run = 1;
        while (i + run < mask.size() && mask[i + run].toLower() == lower)
            ++run;
        if (!isFixedRun(lower, run))
            return false;
        i += run;
    }
    return true;
}
} // namespace

double SheetColumnWidths::digitsWide(const QString& text, bool bold) {
    const int style = bold ? 1 : 0;
    if (m_fonts[style] < 0) {
        m_fonts[style] = FontRegistry::idOf(Font{QStringLiteral("Arial"), 11, bold, false});
        m_digit[style] = FontRegistry::textWidth(m_fonts[style], QStringLiteral("0"));
    }
    return FontRegistry::textWidth(m_fonts[style], text) / m_digit[style];
}

void SheetColumnWidths::note(int column, const QString& text, bool bold, bool isNumber,
                             bool spills) {
    if (spills || text.isEmpty())
        return;
    double width = std::ceil(digitsWide(text, bold) + kMargin);
    width = std::min(width, isNumber ? kMaxWidth : kMaxTextWidth);
    double& widest = m_widths[column];
    widest = std::max(widest, width);
}

bool SheetColumnWidths::shapeOf(const platform::db::Variant& value, const QString& mask,
                                Shape& shape) const {
    using platform::db::VarType;
    const bool date =
        value.type() == VarType::DateTime || (value.isNumeric() && DisplayFormat::isDateMask(mask));
    if (date) {
        const double days = value.toDouble();
        if (mask.isEmpty() || !hasFixedWidth(mask) || !(days >= kFirstFourDigitDay) ||
            !(days <= kLastFourDigitDay))
            return false;
        shape.kind = 3;
        shape.mask = mask;
        return true;
    }
    if (!value.isNumeric())
        return false;
    if (!mask.isEmpty()) {
        shape.kind = 1;
        shape.number = DisplayFormat::NumberMask::of(mask)->shape(value.toDouble());
        shape.mask = mask;
        return true;
    }
    if (value.type() == VarType::Int32 || value.type() == VarType::Int64 ||
        value.type() == VarType::Int16 || value.type() == VarType::Byte) {
        const std::int64_t number = value.toInt64();
        shape.kind = 2;
        shape.number.kind = number < 0 ? 1 : 0;
        for (std::int64_t rest = number; rest != 0; rest /= 10)
            ++shape.number.integerDigits;
        return true;
    }
    return false;
}

void SheetColumnWidths::noteValue(int column, const platform::db::Variant& value,
                                  const QString& mask, bool bold) {
    if (value.isNullOrEmpty())
        return;
    const int style = bold ? 1 : 0;
    if (m_evenDigits[style] < 0) {
        m_evenDigits[style] = 1;
        for (char digit = '1'; digit <= '9'; ++digit)
            if (digitsWide(QString(QLatin1Char(digit)), bold) != 1)
                m_evenDigits[style] = 0;
    }
    Shape shape;
    shape.bold = bold;
    if (m_evenDigits[style] == 1 && shapeOf(value, mask, shape)) {
        std::vector<Shape>& measured = m_measured[column];
        if (std::find(measured.begin(), measured.end(), shape) != measured.end())
            return;
        if (measured.size() < kMaxShapes)
            measured.push_back(shape);
    }
    note(column, DisplayFormat::formatValue(value, mask), bold, true, false);
}

void SheetColumnWidths::noteValue(int column, double number, bool isDate, const QString& mask,
                                  bool bold) {
    noteValue(column,
              isDate ? platform::db::Variant::dateTime(number) : platform::db::Variant(number),
              mask, bold);
}

} // namespace platform::report
