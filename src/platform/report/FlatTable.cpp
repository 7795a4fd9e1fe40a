#include "FlatTable.h"

#include "Band.h"
#include "DBText.h"
#include "Pipeline.h"
#include "Report.h"

#include <QPointer>
#include <optional>

namespace platform::report {

namespace {
QString detailFormat(const Report& report, const QString& field) {
    for (const DBText* text : report.detail()->findChildren<const DBText*>())
        if (text->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return text->displayFormat();
    return {};
}
// Runs the pipeline over the rows as generation would, forward only when nothing else watches
// the query, and leaves it as generation would, also on errors.
class RowWalk {
public:
    explicit RowWalk(Pipeline& pipeline) : m_pipeline(pipeline) {
        m_pipeline.start();
        platform::db::Query* query = m_pipeline.dataSet();
        if (query && query->active() && !query->forwardOnly() && !query->hasWatchers()) {
            query->setForwardOnly(true);
            m_forward = query;
        }
        m_pipeline.first();
    }
    ~RowWalk() {
        if (m_forward)
            m_forward->setForwardOnly(false);
        m_pipeline.finish();
    }
    RowWalk(const RowWalk&) = delete;
    RowWalk& operator=(const RowWalk&) = delete;

private:
    Pipeline& m_pipeline;
    QPointer<platform::db::Query> m_forward;
};
} // namespace

int FlatTable::read(Report& report, const std::function<void(const FlatTable&)>& row) {
    if (report.beforePrint)
        report.beforePrint(report);
    Pipeline* pipeline = report.pipeline();
    if (!pipeline)
        return 0;
    const RowWalk walk(*pipeline);
    Band& detail = *report.detail();
    std::optional<FlatTable> table;
    int rows = 0;
    for (; !pipeline->eof(); pipeline->next()) {
        if (detail.beforePrint)
            detail.beforePrint(detail);
        if (!detail.isVisible())
            continue;
        if (!table)
            table.emplace(report);
        row(*table);
        ++rows;
    }
    return rows;
}

FlatTable::FlatTable(const Report& report) : m_pipeline(report.pipeline()) {
    if (!m_pipeline || !m_pipeline->dataSet())
        return;
    std::vector<Report::DataColumn> wanted = report.dataColumns();
    if (wanted.empty())
        for (const QString& name : m_pipeline->dataSet()->fieldNames())
            wanted.push_back({name, name});
    for (const Report::DataColumn& column : wanted)
        if (const int field = m_pipeline->fieldIndex(column.field); field >= 0)
            m_columns.push_back({field, column.caption, detailFormat(report, column.field)});
}

platform::db::Variant FlatTable::value(std::size_t column) const {
    return m_pipeline->value(m_columns[column].field);
}

} // namespace platform::report
