#pragma once

#include "ExportProgress.h"
#include "Page.h"

#include <functional>

class QPrinter;
class QWidget;

namespace platform::report {

class Report;
struct Paper;

// Prints pages on a QPrinter (a real printer or, when the user prints to a file, a PDF).
class PrinterDevice {
public:
    // Yields the pages in order, null after the last; a page stays valid until the next call.
    using PageSource = std::function<const Page*()>;

    // A printer set up for the report's sheet (the one chosen last time for it, or its paper)
    // and document name.
    static void setUp(QPrinter& printer, const Report& report);
    // Asks for the printer and the pages in the print dialog, then generates and prints;
    // false when the user cancels.
    static bool printWithDialog(Report& report, QWidget* parent = nullptr);
    // Prints the pages (of paper) the printer's page range selects, fitted to the printer's
    // sheet; a PDF file is written whole or not at all. Throws ReportError on failure. An
    // exception from pages (a stop) aborts the job and passes on.
    static void print(QPrinter& printer, const Paper& paper, const PageSource& pages);
    // Whether the print dialog's choice is a file the report writes itself: a spreadsheet, a
    // CSV file, or a PDF of every page (the module's PDF, with bookmarks); a printer or a range
    // of pages of a PDF print through the printer.
    static bool isFileExport(const QPrinter& printer);
    // Writes that file (see isFileExport); false when the choice is none.
    static bool exportChosenFile(const QPrinter& printer, Report& report,
                                 const ExportProgress& progress = {});
    // Sets the dialog options the report allows; lastPage 0 when unknown. An accepted choice
    // becomes the report's sheet and is remembered for the next time.
    static bool askPrinter(QPrinter& printer, Report& report, int lastPage, QWidget* parent);
};

} // namespace platform::report
