#pragma once

#include "FlatTable.h"
#include "SheetColumnWidths.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace platform::report {

class Band;
class Report;
class XlsxBook;
class XlsxSheet;

// The analysis sheets of a report's workbook: "Dados", the report's flat table (FlatTable), one
// row per detail line with numbers and dates as typed cells under frozen, filtered captions,
// ready for a pivot table, continued on "Dados (2)", "Dados (3)" … with the captions repeated
// when it passes the rows a sheet holds; and "Parâmetros", what the report was asked for, by
// whom and when.
class DataSheetWriter {
public:
    DataSheetWriter(const Report& report, XlsxBook& book, XlsxSheet& data, XlsxSheet& parameters,
                    int rowsPerSheet);

    // Writes the current row of the report's query when its detail band prints.
    void bandPrinted(const Band& band);
    // Filters, widths and the parameters; call after the last band.
    void finish(const QDateTime& printed);

private:
    // How a column's values are written, found once.
    struct ColumnFormat {
        bool dateColumn = false; // a date mask: its numbers are days
        QString dateMask;        // for dates
        QString numberMask;      // for other numbers
        QString dateSheetFormat;
        QString numberSheetFormat;
    };

    void writeCaptions();
    void continueSheet();
    void writeValue(int column, const platform::db::Variant& value);
    void writeParameter(const QString& name, const QString& value);

    const Report& m_report;
    XlsxBook& m_book;
    std::vector<XlsxSheet*> m_sheets;
    XlsxSheet& m_parameters;
    // Read once generation has opened the pipeline.
    std::optional<FlatTable> m_table;
    std::vector<ColumnFormat> m_formats;
    SheetColumnWidths m_widths;
    SheetColumnWidths m_parameterWidths;
    int m_row = 0; // in the last sheet
    int m_parameterRow = 0;
    int m_rowsPerSheet;
};

} // namespace platform::report
