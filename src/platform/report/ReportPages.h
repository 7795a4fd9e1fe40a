#pragma once

#include "Page.h"
#include "PageStore.h"
#include "RenderContext.h"
#include "Report.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace platform::report {

class Band;
class PageGenerator;
class Report;

// A report's pages as a reader goes through them, between the generator and whatever shows them:
// the generator, the store of the pages generated so far, what the generator noted on each page
// for an outline, the page the reader is on and the areas marked on it. The viewer shows what
// this holds; the reading tools (outline, thumbnails, search, chart, links) work on it.
//
// - pageCount() is the number of pages generated so far, isFinished() tells whether that is all;
// - page(n) unpacks page n (1-based) from the store on demand; keep the pointer while using it;
// - pageGenerated(n) is emitted as each page is generated, in order, however it was asked for;
//   generationStarted() before the first band of a new generation, bandPrinted(band, context)
//   as each band prints (final pass), its row current;
// - generateUpTo(n) generates until n pages exist (INT_MAX: all), keeping the window alive and
//   showing the progress ("Gerando página 5.000…"); cancelGeneration() (Esc or Sair, or hiding
//   the viewer) stops it at once with SilentAbort, as it stops printing and writing a file.
class ReportPages : public QObject {
    Q_OBJECT
public:
    explicit ReportPages(QObject* parent = nullptr);
    ~ReportPages() override;

    Report* report() const { return m_report; }
    // Holds nothing until generate() is called.
    void setReport(Report* report);

    // Starts a new generation and goes to its first page; errors propagate.
    void generate();
    // Generates every remaining page now, without processing events.
    void generateAll();
    // Generates until number pages exist or the report is complete, processing events between
    // slices; SilentAbort when cancelled. A call made while one runs replaces its target and
    // returns at once.
    void generateUpTo(int number);
    void cancelGeneration();
    // Whether the rest is generated a little at a time while the event loop is idle (while the
    // pages are shown).
    void setGeneratingWhileIdle(bool on);
    bool isGenerating() const { return m_busy; }
    bool isGenerated() const { return m_generator != nullptr; }
    bool isFinished() const;

    // Pages generated so far; every page once finished.
    int pageCount() const { return m_store.count(); }
    std::shared_ptr<const Page> page(int number) const;
    // What the generator noted on page number (1-based) for an outline; empty past the pages.
    const std::vector<OutlineItem>& outline(int number) const;
    // Bytes the generated pages take in memory.
    std::size_t memoryUse() const { return m_store.memoryUse(); }

    // The page the reader is on (1-based), 0 before generation, and that page; null before.
    int currentPage() const { return m_current + 1; }
    std::shared_ptr<const Page> shownPage() const { return m_shown; }
    // Goes to an absolute page, generating up to it as generateUpTo does (a cancel leaves the
    // page where it was); past the last page goes to the last. While a generation runs, it
    // changes the page that generation goes to.
    void gotoPage(int number);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // "Página 3 de 12", or the progress of the work under way.
    QString status() const { return m_status; }

    // Brings an area of the current page (millimetres) into view, or a height of it to the top.
    void showArea(const QRectF& area);
    void showTop(double top);
    // Marks areas of the current page (millimetres), the one at current more strongly; an empty
    // list removes the marks.
    void setMarks(std::vector<QRectF> areas, int current);
    const std::vector<QRectF>& marks() const { return m_marks; }
    int currentMark() const { return m_currentMark; }

    // Asks for the printer in the print dialog (over parent) and prints the pages chosen, or
    // writes the file chosen there (PDF, XLSX, CSV); false when the user cancels the dialog.
    bool print(QWidget* parent);

signals:
    // The current page was (re)shown: as it changes, and also when asked for again.
    void pageShown(int page);
    void pageChanged(int page);
    void statusChanged(const QString& status);
    void pageGenerated(int number);
    void generationStarted();
    void bandPrinted(const platform::report::Band& band,
                     const platform::report::RenderContext& context);
    // The report, or the sheet it prints on, changed.
    void sheetChanged();
    void areaWanted(const QRectF& area);
    void topWanted(double top);
    void marksChanged();

private:
    bool generateNext();
    void generateWhileIdle();
    bool keepGenerating() const;
    void endGenerating(bool reached);
    void showProgress();
    void showPage(int index);
    void setStatus(const QString& status);
    void updateStatus();
    void reset();
    void printPages(QPrinter& printer);
    void exportFile(const QPrinter& printer);

    QPointer<Report> m_report;
    std::unique_ptr<PageGenerator> m_generator;
    PageStore m_store;
    std::vector<std::vector<OutlineItem>> m_outline;
    std::vector<QRectF> m_marks;
    int m_currentMark = -1;
    std::shared_ptr<const Page> m_shown;
    int m_current = -1;
    int m_target = 0;
    int m_pendingPage = 0;
    bool m_busy = false;
    bool m_cancelled = false;
    bool m_whileIdle = false;
    QString m_status;
    QTimer m_idle;
};

} // namespace platform::report
