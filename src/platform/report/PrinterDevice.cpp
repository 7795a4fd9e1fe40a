#include "PrinterDevice.h"

#include "CsvDevice.h"
#include "FileFormatTab.h"
#include "PageFit.h"
#include "PageGenerator.h"
#include "PagedOutput.h"
#include "PaperTab.h"
#include "PrintChoice.h"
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
    printer.setDocName(report.documentName());
    printer.setFullPage(true);
    PrintChoice::restore(printer, report.documentName());
    // A sheet chosen for the report's portrait pages does not turn a report laid out on its side
    // (the month view), nor the other way round.
    const std::optional<QPageLayout> chosen = PrintChoice::sheet(report.documentName());
    if (report.hasSheet() || !chosen || chosen->orientation() != report.sheet().orientation())
        printer.setPageLayout(report.sheet());
}

namespace {
QString defaultFileName(const Report& report) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(report.documentName() + QStringLiteral(".pdf"));
}
} // namespace

bool PrinterDevice::askPrinter(QPrinter& printer, Report& report, int lastPage, QWidget* parent) {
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
    auto* paper = new PaperTab(printer);
    QList<QWidget*> tabs{paper};
    if (report.allowPrintToFile()) {
        options |= QAbstractPrintDialog::PrintToFile;
        tabs << new FileFormatTab(dialog);
    }
    dialog.setOptionTabs(tabs);
    dialog.setOptions(options);
    dialog.setMinMax(1, lastPage > 0 ? lastPage : 9999);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paper->apply(printer);
    report.setSheet(printer.pageLayout());
    PrintChoice::remember(printer, report.documentName());
    return true;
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
    print(printer, report.paper(), [&]() -> const Page* {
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
void printRange(QPagedPaintDevice& device, const QPrinter& printer, const Paper& paper,
                const PrinterDevice::PageSource& pages) {
    const bool ranged = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int from = ranged ? printer.fromPage() : 1;
    const int to = ranged && printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    PagedOutput output(device, PageFit::of(paper, printer.pageLayout()));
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
void printToFile(const QPrinter& printer, const Paper& paper,
                 const PrinterDevice::PageSource& pages) {
    try {
        file::WholeFile file(printer.outputFileName());
        QPdfWriter writer(&file.device());
        writer.setTitle(printer.docName());
        writer.setCreator(QStringLiteral("Korva"));
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        printRange(writer, printer, paper, pages);
        file.commit();
    } catch (const file::FileError& error) {
        throw ReportError(error.message());
    }
}
} // namespace

void PrinterDevice::print(QPrinter& printer, const Paper& paper, const PageSource& pages) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToFile(printer, paper, pages);
        return;
    }
    try {
        printRange(printer, printer, paper, pages);
    } catch (...) {
        printer.abort(); // a stopped or failed job prints nothing rather than part of it
        throw;
    }
}

} // namespace platform::report
