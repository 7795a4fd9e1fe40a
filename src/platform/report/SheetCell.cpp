#include "SheetCell.h"

#include "DBCalc.h"
#include "DBText.h"
#include "DisplayFormat.h"

#include <cmath>

namespace platform::report {

namespace {
SheetCell numberCell(double value, const QString& format) {
    SheetCell cell;
    cell.isNumber = true;
    cell.number = value;
    cell.format = format;
    return cell;
}

// Spreadsheets count days from the same day as the database: 30/12/1899.
SheetCell dateCell(double days, const QString& mask) {
    if (!mask.isEmpty())
        return numberCell(days, SheetCell::spreadsheetFormat(mask));
    const bool hasTime = days != std::floor(days);
    return numberCell(days, hasTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                    : QStringLiteral("dd/mm/yyyy"));
}

SheetCell fieldCell(const DBText& field) {
    using platform::db::VarType;
    const platform::db::Variant value = field.value();
    const QString mask = field.displayFormat();
    if (value.type() == VarType::DateTime || (value.isNumeric() && DisplayFormat::isDateMask(mask)))
        return dateCell(value.toDouble(), mask);
    if (value.isNumeric())
        return numberCell(value.toDouble(), SheetCell::spreadsheetFormat(mask));
    return {};
}
} // namespace

SheetCell SheetCell::of(const TextElement& element, const RenderContext& context) {
    SheetCell cell;
    if (auto* field = qobject_cast<const DBText*>(&element))
        cell = fieldCell(*field);
    else if (auto* sum = qobject_cast<const DBCalc*>(&element))
        cell = numberCell(sum->value(), spreadsheetFormat(sum->displayFormat()));
    cell.text = element.text(context);
    cell.bold = element.font().bold;
    return cell;
}

QString SheetCell::spreadsheetFormat(const QString& mask) {
    QString format = mask;
    if (DisplayFormat::isDateMask(mask))
        return format.replace(QLatin1String("nn"), QLatin1String("mm"));
    return format.replace(QLatin1String("#,0"), QLatin1String("#,##0"));
}

} // namespace platform::report
