#include "FlatTable.h"

#include "Band.h"
#include "DBText.h"
#include "Pipeline.h"
#include "Report.h"

namespace platform::report {

namespace {
QString detailFormat(const Report& report, const QString& field) {
    for (const DBText* text : report.detail()->findChildren<const DBText*>())
        if (text->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return text->displayFormat();
    return {};
}
} // namespace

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

std::vector<platform::db::Variant> FlatTable::row() const {
    std::vector<platform::db::Variant> values;
    values.reserve(m_columns.size());
    for (const Column& column : m_columns)
        values.push_back(m_pipeline->value(column.field));
    return values;
}

} // namespace platform::report
