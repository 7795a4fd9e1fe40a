#pragma once

#include <QString>

namespace platform::report {

class Report;

// Writes a report into a PDF file: fonts embedded once, text kept as text.
class PdfDevice {
public:
    // Generates the report page by page into fileName, written whole or not at all, and returns
    // the number of pages; throws ReportError when the file cannot be written.
    static int write(Report& report, const QString& fileName);
};

} // namespace platform::report
