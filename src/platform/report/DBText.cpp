/*
 * Shows one field of the pipeline's current row, read afresh on each call. prepare() has to run
 * first, as it turns the field name into the index used here.
 */
#include "DBText.h"

#include "DisplayFormat.h"
#include "Pipeline.h"

namespace platform::report {

DBText::DBText(Band* band, Pipeline* pipeline, const QString& dataField)
    : TextElement(band), m_pipeline(pipeline), m_dataField(dataField) {}

void DBText::prepare() {
    m_fieldIndex = m_pipeline ? m_pipeline->fieldIndex(m_dataField) : -1;
}

platform::db::Variant DBText::value() const {
    return m_pipeline ? m_pipeline->value(m_fieldIndex) : platform::db::Variant::null();
}

QString DBText::text(const RenderContext&) const {
    if (!m_pipeline)
        return {};
    return DisplayFormat::formatValue(value(), m_displayFormat);
}

bool DBText::isFigure(const RenderContext& context) const {
    if (!m_pipeline)
        return TextElement::isFigure(context);
    const platform::db::Variant value = m_pipeline->value(m_fieldIndex);
    // Numbers and dates are figures by type; for other values the base class decides.
    return value.isNumeric() || value.type() == platform::db::VarType::DateTime ||
           TextElement::isFigure(context);
}

SheetCell DBText::sheetCell() const {
    return SheetCell::ofValue(value(), m_displayFormat);
}

} // namespace platform::report
