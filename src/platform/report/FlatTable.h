#pragma once

#include "platform/db/Variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace platform::report {

class Pipeline;
class Report;

// The report's rows as a flat table, one row per detail line: the columns the report names
// (Report::dataColumns) that its pipeline holds, else every field of the pipeline, each under
// its caption. Numbers and dates keep their display format of the detail band, when it shows
// them.
class FlatTable {
public:
    struct Column {
        int field = -1;
        QString caption;
        // The detail band's display format for the field; empty when it prints none.
        QString format;
    };

    explicit FlatTable(const Report& report);

    // Reads the report's rows straight from its pipeline, laying out no page: the report's
    // start event runs, the pipeline opens and is read forward, and each row whose detail band
    // shows is handed to row, the table's current row. Returns the rows handed over.
    static int read(Report& report, const std::function<void(const FlatTable&)>& row);

    const std::vector<Column>& columns() const { return m_columns; }
    // A column's value in the pipeline's current row.
    platform::db::Variant value(std::size_t column) const;

private:
    const Pipeline* m_pipeline = nullptr;
    std::vector<Column> m_columns;
};

} // namespace platform::report
