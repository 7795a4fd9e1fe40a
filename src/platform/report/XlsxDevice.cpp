#include "XlsxDevice.h"

#include "PageGenerator.h"
#include "Report.h"
#include "ReportError.h"
#include "SheetWriter.h"
#include "XlsxSheet.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace platform::report {

namespace {
QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
}

// The workbook is assembled in a private folder; the target only ever receives it whole.
void copyInto(const QString& workbook, QSaveFile& target) {
    QFile source(workbook);
    if (!source.open(QIODevice::ReadOnly))
        throw ReportError(cannotWrite(target.fileName()));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            throw ReportError(cannotWrite(target.fileName()));
    }
    if (!target.commit())
        throw ReportError(cannotWrite(target.fileName()));
}
} // namespace

int XlsxDevice::write(Report& report, const QString& fileName) {
    QSaveFile target(fileName);
    if (!target.open(QIODevice::WriteOnly))
        throw ReportError(cannotWrite(fileName));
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
    copyInto(workbook, target);
    return rows;
}

bool XlsxDevice::isSpreadsheetName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

} // namespace platform::report
