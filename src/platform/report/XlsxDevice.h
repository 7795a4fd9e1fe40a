#pragma once

#include <QString>

namespace platform::report {

class Report;

// Writes a report into an XLSX workbook of one worksheet in reading order (SheetWriter), with
// numbers and dates as values. The file is written whole or not at all.
class XlsxDevice {
public:
    // Generates the report page by page, keeping no page, and returns the rows written;
    // throws ReportError when the file cannot be written.
    static int write(Report& report, const QString& fileName);
    // Whether a file name asks for a spreadsheet rather than a PDF.
    static bool isSpreadsheetName(const QString& fileName);
};

} // namespace platform::report
