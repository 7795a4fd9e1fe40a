#include "XlsxDevice.h"

#include "PageGenerator.h"
#include "Report.h"
#include "ReportError.h"
#include "SheetWriter.h"
#include "XlsxSheet.h"
#include "platform/file/FileError.h"
#include "platform/file/WholeFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace platform::report {

namespace {
QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
}

// libxlsxwriter writes only by file name: the workbook is assembled in a private folder and
// copied into the target, which only ever receives it whole.
void copyInto(const QString& workbook, QIODevice& target, const QString& fileName) {
    QFile source(workbook);
    if (!source.open(QIODevice::ReadOnly))
        throw ReportError(cannotWrite(fileName));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty())
            throw ReportError(cannotWrite(fileName));
        target.write(chunk);
    }
}

int writeWorkbook(Report& report, const QString& fileName, QIODevice& target) {
    QTemporaryDir work;
    if (!work.isValid())
        throw ReportError(cannotWrite(fileName));
    const QString workbook = work.filePath(QStringLiteral("relatorio.xlsx"));
    int rows = 0;
    {
        XlsxSheet sheet(workbook, work.path(), QStringLiteral("Relatório"), fileName);
        SheetWriter writer(report, sheet);
        PageGenerator generator(report);
        generator.bandPrinted = [&writer](const Band& band, const RenderContext& context) {
            writer.bandPrinted(band, context);
        };
        while (generator.next()) {
        }
        writer.finish();
        rows = writer.rows();
        sheet.close();
    }
    copyInto(workbook, target, fileName);
    return rows;
}
} // namespace

int XlsxDevice::write(Report& report, const QString& fileName) {
    try {
        file::WholeFile target(fileName);
        const int rows = writeWorkbook(report, fileName, target.device());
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
