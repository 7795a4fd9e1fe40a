#include "DBCalc.h"

#include "DisplayFormat.h"
#include "Group.h"
#include "Pipeline.h"

namespace platform::report {

DBCalc::DBCalc(Band* band, Pipeline* pipeline, const QString& dataField)
    : TextElement(band), m_pipeline(pipeline), m_dataField(dataField) {
    setAlignment(Qt::AlignRight);
}

void DBCalc::prepare() {
    m_fieldIndex = m_pipeline ? m_pipeline->fieldIndex(m_dataField) : -1;
    m_sum.clear();
}

void DBCalc::resetTotal(const Group* opened) {
    if (!opened || opened == m_resetGroup)
        m_sum.clear();
}

void DBCalc::accumulate() {
    if (!m_pipeline)
        return;
    m_sum.add(m_pipeline->value(m_fieldIndex));
}

QString DBCalc::text(const RenderContext&) const {
    if (m_displayFormat.isEmpty())
        return platform::db::Variant(value()).toString();
    return DisplayFormat::formatNumber(value(), m_displayFormat);
}

bool DBCalc::isFigure(const RenderContext&) const {
    return true;
}

SheetCell DBCalc::sheetCell() const {
    SheetCell cell = SheetCell::numeric(value(), SheetCell::spreadsheetFormat(m_displayFormat));
    // Empty, or a date mask: the text is not the number under a number mask.
    if (!DisplayFormat::isDateMask(m_displayFormat))
        cell.displayMask = m_displayFormat;
    return cell;
}

} // namespace platform::report
