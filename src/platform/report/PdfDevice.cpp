#include "PdfDevice.h"

#include "PageGenerator.h"
#include "PagedOutput.h"
#include "Report.h"
#include "ReportError.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>

namespace platform::report {

namespace {
// Writes the pages; started tells whether the file was opened for writing.
int writePages(Report& report, const QString& fileName, bool& started) {
    const Paper& paper = report.paper();
    QPdfWriter writer(fileName);
    writer.setTitle(report.documentName());
    writer.setCreator(QStringLiteral("Korva"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Millimeter, paper.name),
                    QPageLayout::Portrait, QMarginsF()));
    const QString failure =
        QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
    PagedOutput output(writer);
    if (!output.begin())
        throw ReportError(failure);
    started = true;
    PageGenerator generator(report);
    int pages = 0;
    while (const auto page = generator.next()) {
        output.drawPage(*page);
        ++pages;
    }
    if (!output.finish())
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
