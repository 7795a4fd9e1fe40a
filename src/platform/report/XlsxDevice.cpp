#include "XlsxDevice.h"

#include "ChartSheetWriter.h"
#include "DataSheetWriter.h"
#include "GroupTotals.h"
#include "PageGenerator.h"
#include "Report.h"
#include "ReportError.h"
#include "SheetWriter.h"
#include "XlsxBook.h"
#include "platform/file/FileError.h"
#include "platform/file/UnnamedFile.h"
#include "platform/file/WholeFile.h"

#include <QDir>

namespace platform::report {

namespace {
QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
}

// The finished workbook into the target, which only ever receives it whole.
void copyInto(file::UnnamedFile& workbook, QIODevice& target, const QString& fileName) {
    if (!workbook.seek(0))
        throw ReportError(cannotWrite(fileName));
    while (!workbook.atEnd()) {
        const QByteArray chunk = workbook.read(1 << 20);
        if (chunk.isEmpty())
            throw ReportError(cannotWrite(fileName));
        target.write(chunk);
    }
}

int writeWorkbook(Report& report, const QString& fileName, QIODevice& target,
                  const ExportProgress& progress) {
    // The workbook has no name in any folder: a run killed halfway leaves nothing behind.
    file::UnnamedFile workbook;
    if (!workbook.isOpen())
        throw ReportError(cannotWrite(fileName));
    int rows = 0;
    {
        // libxlsxwriter's own temporary files lose their names as soon as they are made.
        XlsxBook book(workbook.processPath(), QDir::tempPath(), fileName);
        book.setPrintSetup(
            {report.documentInfo().title, report.paper().width > report.paper().height});
        SheetWriter writer(report, book.addSheet(QStringLiteral("Relatório")));
        XlsxSheet* chart =
            report.hasChart() ? &book.addSheet(ChartSheetWriter::sheetName) : nullptr;
        DataSheetWriter data(report, book.addSheet(QStringLiteral("Dados")),
                             book.addSheet(QStringLiteral("Parâmetros")));
        GroupTotals totals(report);
        PageGenerator generator(report);
        generator.bandPrinted = [&](const Band& band, const RenderContext& context) {
            writer.bandPrinted(band, context);
            data.bandPrinted(band);
            totals.bandPrinted(band, context);
        };
        while (generator.next())
            if (progress)
                progress(generator.pagesProduced());
        writer.finish();
        data.finish(generator.printDateTime());
        if (chart)
            ChartSheetWriter::write(book, *chart, report.chart(), ParetoChart(totals.totals()));
        rows = writer.rows();
        book.close();
    }
    copyInto(workbook, target, fileName);
    return rows;
}
} // namespace

int XlsxDevice::write(Report& report, const QString& fileName, const ExportProgress& progress) {
    try {
        file::WholeFile target(fileName);
        const int rows = writeWorkbook(report, fileName, target.device(), progress);
        target.commit();
        return rows;
    } catch (const file::FileError& error) {
        throw ReportError(error.message());
    }
}

bool XlsxDevice::isSpreadsheetName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

} // namespace platform::report
