#include "GroupTotals.h"

#include "Band.h"
#include "Pipeline.h"
#include "RenderContext.h"
#include "Report.h"

namespace platform::report {

GroupTotals::GroupTotals(const Report& report) : m_report(report) {}

void GroupTotals::clear() {
    m_fieldsFound = false;
    m_entries.clear();
    m_index.clear();
}

// Fields are found once generation has opened the pipeline.
void GroupTotals::findFields() {
    m_fieldsFound = true;
    const Pipeline* pipeline = m_report.pipeline();
    if (!pipeline || !m_report.hasChart())
        return;
    const Report::ChartSpec& chart = m_report.chart();
    m_labelField = pipeline->fieldIndex(chart.labelField);
    m_keyField = pipeline->fieldIndex(chart.keyField);
    if (m_keyField < 0)
        m_keyField = m_labelField;
    m_valueField = pipeline->fieldIndex(chart.valueField);
    m_seriesFields.clear();
    for (const Report::ChartSpec::Series& series : chart.series)
        m_seriesFields.push_back(pipeline->fieldIndex(series.field));
}

void GroupTotals::bandPrinted(const Band& band, const RenderContext& context) {
    if (band.kind() != Band::Kind::Detail)
        return;
    if (!m_fieldsFound)
        findFields();
    if (m_keyField < 0 || m_valueField < 0)
        return;
    const Pipeline& pipeline = *m_report.pipeline();
    const QString key = pipeline.value(m_keyField).toString();
    auto found = m_index.constFind(key);
    if (found == m_index.cend()) {
        const QString label = m_labelField >= 0 ? pipeline.value(m_labelField).toString() : key;
        found = m_index.insert(key, m_entries.size());
        m_entries.push_back(
            {key, label, {}, context.pageNumber, std::vector<ExactSum>(m_seriesFields.size())});
    }
    Entry& entry = m_entries[*found];
    entry.sum.add(pipeline.value(m_valueField));
    for (std::size_t i = 0; i < m_seriesFields.size(); ++i)
        if (m_seriesFields[i] >= 0)
            entry.series[i].add(pipeline.value(m_seriesFields[i]));
}

std::vector<GroupTotal> GroupTotals::totals() const {
    std::vector<GroupTotal> totals;
    totals.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        std::vector<double> series;
        for (const ExactSum& sum : entry.series)
            series.push_back(sum.value());
        totals.push_back({entry.key, entry.label, entry.sum.value(), entry.page, series});
    }
    return totals;
}

} // namespace platform::report
