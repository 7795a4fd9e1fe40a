#pragma once

#include "Page.h"
#include "PageFit.h"
#include "ReportPages.h"

#include <QAbstractScrollArea>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;

namespace platform::report {

class Report;
class ReportLinks;

// Shows a report one page at a time: the page the reader is on, scrolled inside it, zoomed
// (page width, whole page, percentages), with the areas marked on it and its lines to choose.
// The pages themselves, their generation and the reader's place are a ReportPages that the
// viewer holds (pages()): the first page appears as soon as it is generated, the others are
// generated when asked for and, while the viewer is shown, when the window is idle. Only the
// page shown is drawn.
//
// The reading tools (outline, thumbnails, search, chart) take pages(); the paging calls below
// are the pages' own, kept here for whoever holds only the viewer.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    ReportPages& pages() { return m_pages; }
    const ReportPages& pages() const { return m_pages; }
    // The lines of the pages that the report marked, offered to the user.
    ReportLinks& links() const { return *m_links; }

    Report* report() const { return m_pages.report(); }
    void setReport(Report* report) { m_pages.setReport(report); }
    void generate() { m_pages.generate(); }
    void generateAll() { m_pages.generateAll(); }
    bool isGenerated() const { return m_pages.isGenerated(); }
    bool isFinished() const { return m_pages.isFinished(); }
    int currentPage() const { return m_pages.currentPage(); }
    int pageCount() const { return m_pages.pageCount(); }
    std::shared_ptr<const Page> page(int number) const { return m_pages.page(number); }
    std::shared_ptr<const Page> shownPage() const { return m_pages.shownPage(); }
    const std::vector<OutlineItem>& outline(int number) const { return m_pages.outline(number); }
    std::size_t pagesMemoryUse() const { return m_pages.memoryUse(); }
    void gotoPage(int number) { m_pages.gotoPage(number); }
    void firstPage() { m_pages.firstPage(); }
    void priorPage() { m_pages.priorPage(); }
    void nextPage() { m_pages.nextPage(); }
    void lastPage() { m_pages.lastPage(); }
    QString status() const { return m_pages.status(); }
    // Prints through the print dialog over the viewer (ReportPages::print).
    bool print() { return m_pages.print(this); }

    // Where a point of the viewport lies on the page shown, in millimetres.
    QPointF pagePoint(QPointF viewportPoint) const;
    // Where an area of the page shown (millimetres) lies in the viewport.
    QRectF viewportArea(const QRectF& pageArea) const;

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

signals:
    // The pages' own signals, passed on.
    void pageChanged(int page);
    void statusChanged(const QString& status);
    void pageGenerated(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void showPage();
    void updateScrollBars();
    // The sheet the report prints on, the page placed on it as it prints (see PageFit).
    void showSheet();
    QSizeF paperSize() const;
    QRectF pageRect() const;
    // Where the page's corner lands in the viewport, and pixels per page millimetre.
    QPointF contentOrigin() const;
    double contentScale() const { return scale() * m_fit.scale; }
    void paintMarks(QPainter& painter, QPointF origin, double scale);
    // Scrolls the page shown so that an area of it (millimetres) is in view.
    void ensureAreaVisible(const QRectF& area);
    // Scrolls the page shown so that a height of it (millimetres) is near the top.
    void showTop(double top);

    ReportPages m_pages;
    std::unique_ptr<ReportLinks> m_links;
    PageFit m_fit;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percentage = 100;
    bool m_updatingBars = false;
};

} // namespace platform::report
