#include "PrinterDevice.h"

#include "CsvDevice.h"
#include "FileFormatTab.h"
#include "PageGenerator.h"
#include "PagedOutput.h"
#include "Report.h"
#include "ReportError.h"
#include "XlsxDevice.h"
#include "platform/file/FileError.h"
#include "platform/file/WholeFile.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform::report {

void PrinterDevice::setUp(QPrinter& printer, const Report& report) {
    const Paper& paper = report.paper();
    printer.setDocName(report.documentName());
    printer.setFullPage(true);
    // Paper wider than tall is the sheet on its side: a printer feeds it upright and turns the
    // page.
    const bool landscape = paper.width > paper.height;
    const QSizeF upright =
        landscape ? QSizeF(paper.height, paper.width) : QSizeF(paper.width, paper.height);
    printer.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Millimeter, paper.name),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
}

namespace {
QString defaultFileName(const Report& report) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(report.documentName() + QStringLiteral(".pdf"));
}
} // namespace

bool PrinterDevice::askPrinter(QPrinter& printer, const Report& report, int lastPage,
                               QWidget* parent) {
    // Without any printer the dialog offers the file: name one rather than a folder. The
    // dialog reads the name when it is built.
    if (report.allowPrintToFile() && QPrinterInfo::availablePrinterNames().isEmpty() &&
        printer.outputFileName().isEmpty())
        printer.setOutputFileName(defaultFileName(report));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange |
                                                       QAbstractPrintDialog::PrintCollateCopies |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (report.allowPrintToFile()) {
        options |= QAbstractPrintDialog::PrintToFile;
        dialog.setOptionTabs({new FileFormatTab(dialog)});
    }
    dialog.setOptions(options);
    dialog.setMinMax(1, lastPage > 0 ? lastPage : 9999);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterDevice::printWithDialog(Report& report, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, report);
    if (!askPrinter(printer, report, 0, parent))
        return false;
    if (exportChosenFile(printer, report))
        return true;
    PageGenerator generator(report);
    std::optional<Page> current;
    print(printer, [&]() -> const Page* {
        current = generator.next();
        return current ? &*current : nullptr;
    });
    return true;
}

bool PrinterDevice::isFileExport(const QPrinter& printer) {
    const QString name = printer.outputFileName();
    if (name.isEmpty())
        return false;
    return XlsxDevice::isSpreadsheetName(name) || CsvDevice::isCsvName(name) ||
           (printer.outputFormat() == QPrinter::PdfFormat &&
            printer.printRange() == QPrinter::AllPages);
}

bool PrinterDevice::exportChosenFile(const QPrinter& printer, Report& report,
                                     const ExportProgress& progress) {
    if (!isFileExport(printer))
        return false;
    report.printToFile(printer.outputFileName(), progress);
    return true;
}

namespace {
// The pages the printer's page range selects, painted on device.
void printRange(QPagedPaintDevice& device, const QPrinter& printer,
                const PrinterDevice::PageSource& pages) {
    const bool ranged = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int from = ranged ? printer.fromPage() : 1;
    const int to = ranged && printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    PagedOutput output(device);
    if (!output.begin())
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".")
                              .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                      : printer.outputFileName()));
    int number = 0;
    while (const Page* page = pages()) {
        ++number;
        if (number > to)
            break;
        if (number >= from)
            output.drawPage(*page);
    }
    if (!output.finish())
        throw ReportError(QStringLiteral("A impressão não pôde ser concluída."));
}

// Printing to a file writes it whole or not at all, as every file the module writes.
void printToFile(const QPrinter& printer, const PrinterDevice::PageSource& pages) {
    try {
        file::WholeFile file(printer.outputFileName());
        QPdfWriter writer(&file.device());
        writer.setTitle(printer.docName());
        writer.setCreator(QStringLiteral("Korva"));
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        printRange(writer, printer, pages);
        file.commit();
    } catch (const file::FileError& error) {
        throw ReportError(error.message());
    }
}
} // namespace

void PrinterDevice::print(QPrinter& printer, const PageSource& pages) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToFile(printer, pages);
        return;
    }
    try {
        printRange(printer, printer, pages);
    } catch (...) {
        printer.abort(); // a stopped or failed job prints nothing rather than part of it
        throw;
    }
}

} // namespace platform::report
