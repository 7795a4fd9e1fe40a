#pragma once

#include "Page.h"
#include "PageFit.h"
#include "PageStore.h"
#include "RenderContext.h"
#include "Report.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace platform::report {

class Band;
class PageGenerator;
class Report;
class ReportLinks;

// Shows a report one page at a time: pages, scrolls inside the page, zooms (page width, whole
// page, percentages) and prints. The first page appears as soon as it is generated; the
// others are generated when asked for and, meanwhile, while the window is idle. Generated
// pages go into a PageStore, so memory stays bounded whatever the page count; only the page
// shown is drawn.
//
// For tools built on the viewer (outline, thumbnails, search, export):
// - pageCount() is the number of pages generated so far, isFinished() tells whether that is all;
// - page(n) unpacks page n (1-based) from the store on demand; keep the pointer while using it;
// - pageGenerated(n) is emitted as each page is generated, in order, however it was asked for;
//   generationStarted() before the first band of a new generation, bandPrinted(band, context)
//   as each band prints (final pass), its row current;
// - generateUpTo(n) generates until n pages exist (INT_MAX: all), keeping the window alive and
//   showing the progress ("Gerando página 5.000…"); cancelGeneration() (Esc or Sair, or hiding
//   the viewer) stops it at once, and it then returns false.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    Report* report() const { return m_report; }
    // Shows nothing until generate() is called.
    void setReport(Report* report);

    // Starts a new generation and shows its first page; errors propagate.
    void generate();
    // Generates every remaining page now, without processing events.
    void generateAll();
    // Generates until number pages exist or the report is complete, processing events between
    // slices; false when cancelled. A call made while one runs replaces its target and returns
    // false at once.
    bool generateUpTo(int number);
    void cancelGeneration();
    bool isGenerating() const { return m_busy; }
    bool isGenerated() const { return m_generator != nullptr; }
    bool isFinished() const;

    // The page shown (1-based), 0 before generation.
    int currentPage() const { return m_current + 1; }
    // Pages generated so far; every page once finished.
    int pageCount() const { return m_store.count(); }
    std::shared_ptr<const Page> page(int number) const;
    // The page shown; null before generation.
    std::shared_ptr<const Page> shownPage() const { return m_shown; }
    // Where a point of the viewport lies on the page shown, in millimetres.
    QPointF pagePoint(QPointF viewportPoint) const;
    // Where an area of the page shown (millimetres) lies in the viewport.
    QRectF viewportArea(const QRectF& pageArea) const;
    // The lines of the pages that the report marked, offered to the user.
    ReportLinks& links() const { return *m_links; }
    // Bytes the generated pages take in memory.
    std::size_t pagesMemoryUse() const { return m_store.memoryUse(); }

    // Goes to an absolute page, generating up to it as generateUpTo does; past the last page
    // shows the last. While a generation runs, it changes the page that generation goes to.
    void gotoPage(int number);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in effect, in percent of the paper's real size on this screen.
    int zoomPercentage() const;
    // Switches to a fixed percentage.
    void setZoomPercentage(int percentage);
    // Screen pixels per millimetre of paper.
    double scale() const;
    // Pixels of background around the page.
    static constexpr int deadSpace = 30;

    QString status() const { return m_status; }

    // What the generator noted on page number (1-based) for an outline; empty past the pages.
    const std::vector<OutlineItem>& outline(int number) const;
    // Marks areas of the page shown (millimetres), the one at current more strongly; an empty
    // list removes the marks.
    void setHighlights(std::vector<QRectF> areas, int current);
    // Scrolls the page shown so that an area of it (millimetres) is in view.
    void ensureAreaVisible(const QRectF& area);
    // Scrolls the page shown so that a height of it (millimetres) is near the top.
    void showTop(double top);

    // Asks for the printer in the print dialog and prints the pages chosen, or writes the file
    // chosen there (PDF, XLSX, CSV); false when the user cancels.
    bool print();

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);
    void pageGenerated(int number);
    void generationStarted();
    void bandPrinted(const platform::report::Band& band,
                     const platform::report::RenderContext& context);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool exportFile(const QPrinter& printer);
    bool generateNext();
    void generateWhileIdle();
    bool keepGenerating() const;
    void showProgress();
    void showPage(int index);
    void setStatus(const QString& status);
    void updateStatus();
    void updateScrollBars();
    // The sheet the report prints on, the page placed on it as it prints (see PageFit).
    void showSheet();
    QSizeF paperSize() const;
    QRectF pageRect() const;
    // Where the page's corner lands in the viewport, and pixels per page millimetre.
    QPointF contentOrigin() const;
    double contentScale() const { return scale() * m_fit.scale; }
    void reset();
    void paintHighlights(QPainter& painter, QPointF origin, double scale);

    QPointer<Report> m_report;
    std::unique_ptr<PageGenerator> m_generator;
    PageStore m_store;
    std::vector<std::vector<OutlineItem>> m_outline;
    std::vector<QRectF> m_highlights;
    int m_currentHighlight = -1;
    std::shared_ptr<const Page> m_shown;
    PageFit m_fit;
    int m_current = -1;
    int m_target = 0;
    int m_pendingPage = 0;
    bool m_busy = false;
    bool m_cancelled = false;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percentage = 100;
    QString m_status;
    QTimer m_idle;
    bool m_updatingBars = false;
    ReportLinks* m_links;
};

} // namespace platform::report
