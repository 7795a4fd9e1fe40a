#include "SheetCell.h"

#include "DisplayFormat.h"
#include "TextElement.h"
#include "platform/db/Variant.h"

#include <QHash>
#include <cmath>
#include <mutex>

namespace platform::report {

namespace {
constexpr qsizetype kMaxCachedFormats = 256;

// Spreadsheets count days from the same day as the database: 30/12/1899.
SheetCell dateCell(double days, const QString& mask) {
    if (!mask.isEmpty()) {
        SheetCell cell = SheetCell::numeric(days, SheetCell::spreadsheetFormat(mask));
        cell.displayMask = mask;
        cell.isDate = true;
        return cell;
    }
    const bool hasTime = days != std::floor(days);
    return SheetCell::numeric(days, hasTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                            : QStringLiteral("dd/mm/yyyy"));
}
} // namespace

SheetCell SheetCell::of(const TextElement& element, const RenderContext& context) {
    SheetCell cell = element.sheetCell();
    if (cell.displayMask.isEmpty())
        cell.text = element.text(context);
    cell.bold = element.font().bold;
    return cell;
}

QString SheetCell::printedText() const {
    if (displayMask.isEmpty())
        return text;
    return DisplayFormat::formatValue(isDate ? platform::db::Variant::dateTime(number)
                                             : platform::db::Variant(number),
                                      displayMask);
}

SheetCell SheetCell::numeric(double value, const QString& format) {
    SheetCell cell;
    cell.isNumber = true;
    cell.number = value;
    cell.format = format;
    return cell;
}

SheetCell SheetCell::ofValue(const platform::db::Variant& value, const QString& mask) {
    using platform::db::VarType;
    if (value.type() == VarType::DateTime || (value.isNumeric() && DisplayFormat::isDateMask(mask)))
        return dateCell(value.toDouble(), mask);
    if (!value.isNumeric())
        return {};
    SheetCell cell = numeric(value.toDouble(), spreadsheetFormat(mask));
    cell.displayMask = mask;
    return cell;
}

QString SheetCell::spreadsheetFormat(const QString& mask) {
    // Layouts use a handful of masks: each is converted once.
    static std::mutex lock;
    static QHash<QString, QString> converted;
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto found = converted.constFind(mask); found != converted.cend())
        return *found;
    if (converted.size() >= kMaxCachedFormats)
        converted.clear();
    return converted[mask] = sheetFormat(mask);
}

QString SheetCell::sheetFormat(const QString& mask) {
    QString format = mask;
    if (DisplayFormat::isDateMask(mask))
        return format.replace(QLatin1String("nn"), QLatin1String("mm"));
    return format.replace(QLatin1String("#,0"), QLatin1String("#,##0"));
}

} // namespace platform::report
