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
    m_sum = 0;
}

void DBCalc::accumulate() {
    if (!m_pipeline)
        return;
    const platform::db::Variant value = m_pipeline->value(m_fieldIndex);
    if (!value.isNullOrEmpty())
        m_sum += value.toDouble();
}

QString DBCalc::text(const RenderContext&) const {
    if (m_displayFormat.isEmpty())
        return platform::db::Variant(m_sum).toString();
    return DisplayFormat::formatNumber(m_sum, m_displayFormat);
}

bool DBCalc::isFigure(const RenderContext&) const {
    return true;
}

} // namespace platform::report
