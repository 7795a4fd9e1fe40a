#include "PdfDevice.h"

#include "PageGenerator.h"
#include "PdfPageWriter.h"
#include "Report.h"
#include "ReportError.h"

#include <QFile>

namespace platform::report {

namespace {
// Writes the pages; started tells whether the file was opened for writing.
int writePages(Report& report, const QString& fileName, bool& started) {
    const Paper& paper = report.paper();
    PdfPageWriter writer(fileName, paper.width, paper.height);
    const QString failure =
        QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
    if (!writer.isOpen())
        throw ReportError(failure);
    started = true;
    writer.setMetadata(report.documentName(), QStringLiteral("Korva"));
    PageGenerator generator(report);
    int pages = 0;
    while (const auto page = generator.next()) {
        writer.drawPage(*page);
        ++pages;
    }
    if (!writer.finish())
        throw ReportError(failure);
    return pages;
}
} // namespace

// A report that fails halfway leaves no half-written file that could pass for the report.
int PdfDevice::write(Report& report, const QString& fileName) {
    bool started = false;
    try {
        return writePages(report, fileName, started);
    } catch (...) {
        if (started)
            QFile::remove(fileName);
        throw;
    }
}

} // namespace platform::report
