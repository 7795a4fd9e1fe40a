#pragma once

#include "ExportProgress.h"
#include "XlsxSheet.h"

#include <QString>

namespace platform::report {

class Report;

// Writes a report into an XLSX workbook: the page-faithful sheet "Relatório" in reading order
// (SheetWriter), with numbers and dates as values, the report's chart on "Gráfico" when it has
// one (ChartSheetWriter), and the analysis sheets "Dados" and "Parâmetros" (DataSheetWriter).
// A sheet that passes rowsPerSheet rows (what a sheet holds) goes on in "Relatório (2)",
// "Dados (2)" … The file is written whole or not at all.
class XlsxDevice {
public:
    // Generates the report page by page, keeping no page, and returns the rows written on the
    // "Relatório" sheets; throws ReportError when the file cannot be written.
    static int write(Report& report, const QString& fileName, const ExportProgress& progress = {},
                     int rowsPerSheet = XlsxSheet::maxRows);
    // Whether a file name asks for a spreadsheet rather than a PDF.
    static bool isSpreadsheetName(const QString& fileName);
};

} // namespace platform::report
