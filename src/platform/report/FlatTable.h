#pragma once

#include "platform/db/Variant.h"

#include <QString>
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

    const std::vector<Column>& columns() const { return m_columns; }
    // The values of the pipeline's current row, column by column.
    std::vector<platform::db::Variant> row() const;

private:
    const Pipeline* m_pipeline = nullptr;
    std::vector<Column> m_columns;
};

} // namespace platform::report
