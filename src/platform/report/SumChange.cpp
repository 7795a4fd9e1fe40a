#include "SumChange.h"

#include "DisplayFormat.h"

namespace platform::report {

SumChange::SumChange(Band* band, DBCalc* sum, DBCalc* base)
    : TextElement(band), m_sum(sum), m_base(base) {
    setAlignment(Qt::AlignRight);
}

std::optional<double> SumChange::value() const {
    if (!m_sum || !m_base || m_base->value() == 0)
        return std::nullopt;
    return (m_sum->value() - m_base->value()) * 100 / m_base->value();
}

QString SumChange::text(const RenderContext&) const {
    const std::optional<double> change = value();
    if (!change)
        return {};
    if (m_displayFormat.isEmpty())
        return platform::db::Variant(*change).toString();
    return DisplayFormat::formatNumber(*change, m_displayFormat);
}

bool SumChange::isFigure(const RenderContext&) const {
    return true;
}

SheetCell SumChange::sheetCell() const {
    const std::optional<double> change = value();
    if (!change)
        return {};
    return SheetCell::numeric(*change, SheetCell::spreadsheetFormat(m_displayFormat));
}

} // namespace platform::report
