#include "ReportViewer.h"

#include "CsvDevice.h"
#include "PageGenerator.h"
#include "PagePainter.h"
#include "PrintChoice.h"
#include "PrinterDevice.h"
#include "Report.h"
#include "ReportLinks.h"
#include "ViewerAccessible.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/SilentAbort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace platform::report {

namespace {
constexpr int kIdleSliceMs = 30;
// Long work lets the event loop run this often, so that the window repaints and Esc is heard.
constexpr int kBusySliceMs = 50;
constexpr int kScrollStep = 20;
constexpr double kMinScale = 0.05;
} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent), m_links(new ReportLinks(*this)) {
    ViewerAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this,
            [this] { platform::ui::guarded(this, [this] { generateWhileIdle(); }); });
    updateScrollBars();
}

// The line links filter the viewer's and its viewport's events: they go while the viewer is
// still whole, so that no event of its destruction reaches them once it is only a QWidget.
ReportViewer::~ReportViewer() {
    delete m_links;
}

void ReportViewer::setReport(Report* report) {
    reset();
    if (m_report)
        disconnect(m_report, nullptr, this, nullptr);
    m_report = report;
    if (report) {
        connect(report, &QObject::destroyed, this, [this] { reset(); });
        if (!report->hasSheet())
            if (const auto kept = PrintChoice::sheet(report->documentName()))
                report->setSheet(*kept);
    }
    showSheet();
}

void ReportViewer::showSheet() {
    m_fit = m_report ? PageFit::of(m_report->paper(), m_report->sheet()) : PageFit();
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::reset() {
    m_idle.stop();
    m_cancelled = true; // a generation running in an outer call stops
    m_generator.reset();
    m_store.clear();
    m_outline.clear();
    m_highlights.clear();
    m_shown.reset();
    m_current = -1;
}

bool ReportViewer::isFinished() const {
    return m_generator && m_generator->finished();
}

void ReportViewer::generate() {
    reset();
    if (!m_report)
        return;
    m_generator = std::make_unique<PageGenerator>(*m_report);
    m_generator->bandPrinted = [this](const Band& band, const RenderContext& context) {
        emit bandPrinted(band, context);
    };
    emit generationStarted();
    setStatus(QStringLiteral("Gerando a página 1..."));
    try {
        generateNext();
    } catch (...) {
        m_generator.reset();
        setStatus(QStringLiteral("O relatório não pôde ser gerado."));
        throw;
    }
    showPage(0);
    if (!isFinished() && isVisible())
        m_idle.start();
}

// Adds one page; false when the report is complete.
bool ReportViewer::generateNext() {
    if (!m_generator || m_generator->finished())
        return false;
    std::optional<Page> page;
    try {
        page = m_generator->next();
    } catch (...) {
        m_idle.stop();
        updateStatus();
        throw;
    }
    if (!page)
        return false;
    m_outline.push_back(std::move(page->outline));
    m_store.append(*page);
    emit pageGenerated(pageCount());
    return true;
}

void ReportViewer::generateWhileIdle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kIdleSliceMs && generateNext()) {
    }
    updateStatus();
    if (!isFinished() && isVisible())
        m_idle.start();
}

void ReportViewer::generateAll() {
    while (generateNext()) {
    }
    updateStatus();
}

bool ReportViewer::keepGenerating() const {
    return m_generator && !m_generator->finished() && !m_cancelled && pageCount() < m_target;
}

void ReportViewer::showProgress() {
    setStatus(QStringLiteral("Gerando página %1…").arg(QLocale().toString(pageCount() + 1)));
}

bool ReportViewer::generateUpTo(int number) {
    m_target = number;
    if (m_busy || !m_generator)
        return false;
    m_busy = true;
    m_cancelled = false;
    m_idle.stop();
    const QPointer<ReportViewer> alive(this);
    QElapsedTimer slice;
    slice.start();
    try {
        while (keepGenerating()) {
            generateNext();
            if (slice.elapsed() < kBusySliceMs)
                continue;
            showProgress();
            QCoreApplication::processEvents();
            if (!alive)
                return false;
            slice.restart();
        }
    } catch (...) {
        m_busy = false;
        m_pendingPage = 0;
        throw;
    }
    m_busy = false;
    if (m_pendingPage > 0 && !m_cancelled && pageCount() > 0)
        showPage(std::clamp(m_pendingPage, 1, pageCount()) - 1);
    m_pendingPage = 0;
    updateStatus();
    if (m_generator && !isFinished() && isVisible())
        m_idle.start();
    return !m_cancelled;
}

void ReportViewer::cancelGeneration() {
    m_cancelled = true;
}

std::shared_ptr<const Page> ReportViewer::page(int number) const {
    return m_store.page(number - 1);
}

// Inside a running generation the new page becomes that generation's goal.
void ReportViewer::gotoPage(int number) {
    if (!m_generator)
        return;
    m_pendingPage = number;
    generateUpTo(number);
}

void ReportViewer::firstPage() {
    gotoPage(1);
}

void ReportViewer::priorPage() {
    gotoPage(std::max(1, currentPage() - 1));
}

void ReportViewer::nextPage() {
    gotoPage(currentPage() + 1);
}

void ReportViewer::lastPage() {
    gotoPage(INT_MAX);
}

void ReportViewer::showPage(int index) {
    if (index < 0 || index >= pageCount())
        return;
    const bool changed = index != m_current;
    m_current = index;
    m_shown = m_store.page(index);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    updateStatus();
    ViewerAccessible::announce(this);
    if (changed)
        emit pageChanged(currentPage());
}

void ReportViewer::setStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

void ReportViewer::updateStatus() {
    if (!m_generator) {
        setStatus(QString());
    } else if (isFinished()) {
        setStatus(QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount()));
    } else {
        setStatus(QStringLiteral("Página %1 - gerando a página %2...")
                      .arg(currentPage())
                      .arg(pageCount() + 1));
    }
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
    if (m_report && !m_fit.sheet.isEmpty())
        return m_fit.sheet;
    if (m_shown)
        return {m_shown->width, m_shown->height};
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
    if (!m_shown)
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
    PagePainter(painter, scale, origin).paint(*m_shown, visible);
    paintHighlights(painter, origin, scale);
    m_links->paint(painter, origin, scale);
}

QRectF ReportViewer::viewportArea(const QRectF& pageArea) const {
    const double scale = contentScale();
    return {contentOrigin() + pageArea.topLeft() * scale, pageArea.size() * scale};
}

QPointF ReportViewer::pagePoint(QPointF viewportPoint) const {
    return (viewportPoint - contentOrigin()) / contentScale();
}

void ReportViewer::paintHighlights(QPainter& painter, QPointF origin, double scale) {
    for (std::size_t i = 0; i < m_highlights.size(); ++i) {
        const QRectF& area = m_highlights[i];
        const QRectF box(origin + area.topLeft() * scale, area.size() * scale);
        const bool current = static_cast<int>(i) == m_currentHighlight;
        painter.fillRect(box.adjusted(-1, -1, 1, 1),
                         current ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 110));
    }
}

const std::vector<OutlineItem>& ReportViewer::outline(int number) const {
    static const std::vector<OutlineItem> none;
    if (number < 1 || number > static_cast<int>(m_outline.size()))
        return none;
    return m_outline[static_cast<std::size_t>(number - 1)];
}

void ReportViewer::setHighlights(std::vector<QRectF> areas, int current) {
    m_highlights = std::move(areas);
    m_currentHighlight = current;
    viewport()->update();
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
    if (m_generator && !isFinished())
        m_idle.start();
}

void ReportViewer::hideEvent(QHideEvent* event) {
    m_idle.stop();
    m_cancelled = true;
    QAbstractScrollArea::hideEvent(event);
}

// Writes the file chosen in the print dialog in the slices of printing: the window repaints,
// the status bar counts the pages, and Esc or Sair stop it, leaving no file.
bool ReportViewer::exportFile(const QPrinter& printer) {
    m_busy = true;
    m_cancelled = false;
    const QPointer<ReportViewer> alive(this);
    const int total = pageCount();
    // A CSV file lays out no page: its writing counts blocks of rows.
    const bool rows = CsvDevice::isCsvName(printer.outputFileName());
    QElapsedTimer slice;
    slice.start();
    try {
        PrinterDevice::exportChosenFile(printer, *m_report, [&](int done) {
            if (slice.elapsed() < kBusySliceMs)
                return;
            setStatus(rows ? QStringLiteral("Gravando o arquivo: %1 linhas…")
                                 .arg(QLocale().toString(done * CsvDevice::rowsPerStep))
                           : QStringLiteral("Gravando o arquivo: página %1 de %2…")
                                 .arg(QLocale().toString(done), QLocale().toString(total)));
            QCoreApplication::processEvents();
            if (!alive || m_cancelled)
                throw platform::ui::SilentAbort();
            slice.restart();
        });
    } catch (...) {
        if (alive) {
            m_busy = false;
            updateStatus();
        }
        throw;
    }
    m_busy = false;
    updateStatus();
    return true;
}

bool ReportViewer::print() {
    if (!m_report || m_busy)
        return false;
    if (!m_generator)
        generate();
    if (!generateUpTo(INT_MAX))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    PrinterDevice::setUp(printer, *m_report);
    if (!PrinterDevice::askPrinter(printer, *m_report, pageCount(), this))
        return false;
    showSheet();
    if (PrinterDevice::isFileExport(printer))
        return exportFile(printer);
    m_busy = true;
    m_cancelled = false;
    const QPointer<ReportViewer> alive(this);
    const int total = pageCount();
    int next = 0;
    std::shared_ptr<const Page> printing;
    QElapsedTimer slice;
    slice.start();
    try {
        PrinterDevice::print(printer, m_report->paper(), [&]() -> const Page* {
            if (slice.elapsed() >= kBusySliceMs) {
                QCoreApplication::processEvents();
                if (!alive || m_cancelled)
                    throw platform::ui::SilentAbort();
                slice.restart();
            }
            if (next >= total)
                return nullptr;
            setStatus(QStringLiteral("Imprimindo a página %1 de %2...").arg(next + 1).arg(total));
            printing = m_store.page(next++);
            return printing.get();
        });
    } catch (...) {
        if (alive)
            m_busy = false;
        throw;
    }
    m_busy = false;
    updateStatus();
    return true;
}

} // namespace platform::report
