#include "PdfDevice.h"

#include "PageFit.h"
#include "PageGenerator.h"
#include "PdfPageWriter.h"
#include "Report.h"
#include "ReportError.h"
#include "platform/file/FileError.h"
#include "platform/file/WholeFile.h"

namespace platform::report {

namespace {
int writePages(Report& report, file::WholeFile& file, const ExportProgress& progress) {
    const PageFit fit = PageFit::of(report.paper(), report.sheet());
    PdfPageWriter writer(file.device(), fit.sheet.width(), fit.sheet.height());
    writer.setPlacement(fit.scale, fit.offset.x(), fit.offset.y());
    PageGenerator generator(report);
    int pages = 0;
    while (const auto page = generator.next()) {
        writer.drawPage(*page);
        ++pages;
        if (progress)
            progress(pages);
    }
    writer.setDocumentInfo(report.documentInfo(), generator.printDateTime());
    if (!writer.finish()) {
        // A failed write names its cause (a full disk) as the other formats do.
        file.checkWrites();
        throw ReportError(QStringLiteral("Não foi possível concluir o arquivo PDF."));
    }
    return pages;
}
} // namespace

// The file is replaced only by a complete report: a run that fails or stops halfway leaves the
// earlier file as it was.
int PdfDevice::write(Report& report, const QString& fileName, const ExportProgress& progress) {
    try {
        file::WholeFile file(fileName);
        const int pages = writePages(report, file, progress);
        file.commit();
        return pages;
    } catch (const file::FileError& error) {
        throw ReportError(error.message());
    }
}

} // namespace platform::report
