#include "ReportViewer.h"

#include "PagePainter.h"
#include "Report.h"
#include "ReportLinks.h"
#include "ViewerAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace platform::report {

namespace {
constexpr int kScrollStep = 20;
constexpr double kMinScale = 0.05;
} // namespace

// The links hear of a new page before the viewer's own users do.
ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent), m_pages(this), m_links(new ReportLinks(m_pages)) {
    ViewerAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    connect(&m_pages, &ReportPages::pageShown, this, [this] { showPage(); });
    connect(&m_pages, &ReportPages::pageChanged, this, &ReportViewer::pageChanged);
    connect(&m_pages, &ReportPages::statusChanged, this, &ReportViewer::statusChanged);
    connect(&m_pages, &ReportPages::pageGenerated, this, &ReportViewer::pageGenerated);
    connect(&m_pages, &ReportPages::sheetChanged, this, [this] { showSheet(); });
    connect(&m_pages, &ReportPages::areaWanted, this, &ReportViewer::ensureAreaVisible);
    connect(&m_pages, &ReportPages::topWanted, this, &ReportViewer::showTop);
    connect(&m_pages, &ReportPages::marksChanged, viewport(), [this] { viewport()->update(); });
    connect(m_links.get(), &ReportLinks::changed, this, [this] {
        if (m_links->hover() >= 0)
            viewport()->setCursor(Qt::PointingHandCursor);
        else
            viewport()->unsetCursor();
        viewport()->update();
    });
    connect(m_links.get(), &ReportLinks::cursorMoved, this,
            [this] { ViewerAccessible::announce(this); });
    updateScrollBars();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::showSheet() {
    const Report* report = m_pages.report();
    m_fit = report ? PageFit::of(report->paper(), report->sheet()) : PageFit();
    updateScrollBars();
    viewport()->update();
}

// Every page shown starts at its top.
void ReportViewer::showPage() {
    verticalScrollBar()->setValue(0);
    viewport()->update();
    ViewerAccessible::announce(this);
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percentage) {
    m_percentage = std::clamp(percentage, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

int ReportViewer::zoomPercentage() const {
    return qRound(scale() * 25.4 / logicalDpiX() * 100.0);
}

QSizeF ReportViewer::paperSize() const {
    if (m_pages.report() && !m_fit.sheet.isEmpty())
        return m_fit.sheet;
    if (const auto shown = m_pages.shownPage())
        return {shown->width, shown->height};
    return {210.0, 297.0};
}

QPointF ReportViewer::contentOrigin() const {
    return pageRect().topLeft() + m_fit.offset * scale();
}

double ReportViewer::scale() const {
    const QSizeF paper = paperSize();
    const QSize room = maximumViewportSize();
    const double width = room.width() - 2.0 * deadSpace;
    const double height = room.height() - 2.0 * deadSpace;
    double scale = 0;
    switch (m_zoomSetting) {
    case ZoomSetting::Percentage:
        scale = logicalDpiX() / 25.4 * m_percentage / 100.0;
        break;
    case ZoomSetting::WholePage:
        scale = std::min(width / paper.width(), height / paper.height());
        break;
    case ZoomSetting::PageWidth:
        scale = width / paper.width();
        if (paper.height() * scale > height) // the vertical scroll bar takes its room
            scale = (width - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / paper.width();
        break;
    }
    return std::max(scale, kMinScale);
}

QRectF ReportViewer::pageRect() const {
    const QSizeF paper = paperSize() * scale();
    const QSize view = viewport()->size();
    double x = deadSpace - horizontalScrollBar()->value();
    if (paper.width() + 2 * deadSpace < view.width())
        x = (view.width() - paper.width()) / 2;
    const double y = deadSpace - verticalScrollBar()->value();
    return {QPointF(x, y), paper};
}

void ReportViewer::updateScrollBars() {
    // Showing or hiding one bar resizes the viewport and may change the other: settle it.
    if (m_updatingBars)
        return;
    m_updatingBars = true;
    for (int round = 0; round < 3; ++round) {
        const QSize view = viewport()->size();
        const QSizeF paper = paperSize() * scale();
        const int contentWidth = qCeil(paper.width()) + 2 * deadSpace;
        const int contentHeight = qCeil(paper.height()) + 2 * deadSpace;
        horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
        horizontalScrollBar()->setPageStep(view.width());
        horizontalScrollBar()->setSingleStep(kScrollStep);
        verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
        verticalScrollBar()->setPageStep(view.height());
        verticalScrollBar()->setSingleStep(kScrollStep);
        if (viewport()->size() == view)
            break;
    }
    m_updatingBars = false;
}

void ReportViewer::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const auto shown = m_pages.shownPage();
    if (!shown)
        return;
    const QRectF paper = pageRect();
    painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(paper, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(event->rect());
    const double scale = contentScale();
    const QPointF origin = contentOrigin();
    const QRectF visible((QPointF(event->rect().topLeft()) - origin) / scale,
                         QSizeF(event->rect().size()) / scale);
    PagePainter(painter, scale, origin).paint(*shown, visible);
    paintMarks(painter, origin, scale);
    m_links->paint(painter, origin, scale);
}

QRectF ReportViewer::viewportArea(const QRectF& pageArea) const {
    const double scale = contentScale();
    return {contentOrigin() + pageArea.topLeft() * scale, pageArea.size() * scale};
}

QPointF ReportViewer::pagePoint(QPointF viewportPoint) const {
    return (viewportPoint - contentOrigin()) / contentScale();
}

void ReportViewer::paintMarks(QPainter& painter, QPointF origin, double scale) {
    const std::vector<QRectF>& marks = m_pages.marks();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const QRectF& area = marks[i];
        const QRectF box(origin + area.topLeft() * scale, area.size() * scale);
        const bool current = static_cast<int>(i) == m_pages.currentMark();
        painter.fillRect(box.adjusted(-1, -1, 1, 1),
                         current ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 110));
    }
}

void ReportViewer::ensureAreaVisible(const QRectF& page) {
    const double scale = this->scale();
    const QRectF area(m_fit.map(page.topLeft()), m_fit.map(page.bottomRight()));
    const int top = deadSpace + qRound(area.top() * scale);
    const int bottom = deadSpace + qRound(area.bottom() * scale);
    QScrollBar* vertical = verticalScrollBar();
    if (top < vertical->value() || bottom > vertical->value() + viewport()->height())
        vertical->setValue(top - viewport()->height() / 3);
    const int left = deadSpace + qRound(area.left() * scale);
    const int right = deadSpace + qRound(area.right() * scale);
    QScrollBar* horizontal = horizontalScrollBar();
    if (left < horizontal->value() || right > horizontal->value() + viewport()->width())
        horizontal->setValue(left - viewport()->width() / 3);
}

void ReportViewer::showTop(double top) {
    verticalScrollBar()->setValue(deadSpace + qRound(m_fit.map({0, top}).y() * scale()) -
                                  deadSpace / 2);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
}

void ReportViewer::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBars();
    m_pages.setGeneratingWhileIdle(true);
}

// Hidden (the window closes), the viewer stops whatever long work it does.
void ReportViewer::hideEvent(QHideEvent* event) {
    m_pages.setGeneratingWhileIdle(false);
    m_pages.cancelGeneration();
    QAbstractScrollArea::hideEvent(event);
}

// The pointer over the page offers its lines; a double click on one is the viewer's whole use
// of it.
bool ReportViewer::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        m_links->left();
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_links->pointer(event->type(),
                             pagePoint(static_cast<QMouseEvent*>(event)->position())))
            return true;
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Over a page without lines the keys scroll as before.
void ReportViewer::keyPressEvent(QKeyEvent* event) {
    if (m_links->key(event->key(), event->modifiers()))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void ReportViewer::focusInEvent(QFocusEvent* event) {
    m_links->focused(event->reason());
    QAbstractScrollArea::focusInEvent(event);
}

} // namespace platform::report
