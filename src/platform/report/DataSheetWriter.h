#pragma once

#include "FlatTable.h"
#include "SheetColumnWidths.h"

#include <QDateTime>
#include <optional>

namespace platform::report {

class Band;
class Report;
class XlsxSheet;

// The analysis sheets of a report's workbook: "Dados", the report's flat table (FlatTable), one
// row per detail line with numbers and dates as typed cells under frozen, filtered captions,
// ready for a pivot table; and "Parâmetros", what the report was asked for, by whom and when.
class DataSheetWriter {
public:
    DataSheetWriter(const Report& report, XlsxSheet& data, XlsxSheet& parameters);

    void bandPrinted(const Band& band);
    // Filters, widths and the parameters; call after the last band.
    void finish(const QDateTime& printed);

private:
    void writeCaptions();
    void writeValue(int column, const platform::db::Variant& value, const QString& format);
    void writeParameter(const QString& name, const QString& value);

    const Report& m_report;
    XlsxSheet& m_data;
    XlsxSheet& m_parameters;
    // Read once generation has opened the pipeline.
    std::optional<FlatTable> m_table;
    SheetColumnWidths m_widths;
    SheetColumnWidths m_parameterWidths;
    int m_row = 0;
    int m_parameterRow = 0;
};

} // namespace platform::report
