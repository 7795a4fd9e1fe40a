#pragma once

#include "Page.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

namespace platform::report {

class PageGenerator;
class Report;

// Shows a report one page at a time: pages, scrolls inside the page, zooms (page width, whole
// page, percentages) and prints. The first page appears as soon as it is generated; the
// others are generated when asked for and, meanwhile, while the window is idle. Only the
// page shown is drawn.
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
    // Generates every remaining page now.
    void generateAll();
    bool isGenerated() const { return m_generator != nullptr; }
    bool isFinished() const;

    // The page shown (1-based), 0 before generation.
    int currentPage() const { return m_current + 1; }
    // Pages generated so far; every page once finished.
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const Page* page(int number) const;

    // Goes to an absolute page, generating up to it; past the last page shows the last.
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

    // Asks for the printer in the print dialog and prints the pages chosen; false when the
    // user cancels.
    bool print();

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool generateNext();
    void generateWhileIdle();
    void showPage(int index);
    void setStatus(const QString& status);
    void updateStatus();
    void updateScrollBars();
    QSizeF paperSize() const;
    QRectF pageRect() const;
    void reset();

    QPointer<Report> m_report;
    std::unique_ptr<PageGenerator> m_generator;
    std::vector<Page> m_pages;
    int m_current = -1;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percentage = 100;
    QString m_status;
    QTimer m_idle;
    bool m_updatingBars = false;
};

} // namespace platform::report
