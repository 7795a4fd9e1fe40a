#pragma once

#include "ExportProgress.h"

#include <QString>

namespace platform::report {

class Report;

// Writes a report into a PDF file: fonts embedded once, text kept as text, bookmarks from the
// group headers, the report's document information.
class PdfDevice {
public:
    // Generates the report page by page into fileName, written whole or not at all, and returns
    // the number of pages; throws ReportError when the file cannot be written.
    static int write(Report& report, const QString& fileName, const ExportProgress& progress = {});
};

} // namespace platform::report
