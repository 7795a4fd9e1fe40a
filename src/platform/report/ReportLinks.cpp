#include "ReportLinks.h"

#include "ReportViewer.h"
#include "TextSearch.h"
#include "ViewerAccessible.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform::report {

namespace {
const QColor kCursorPen(0, 0, 128);
const QColor kCursorFill(0, 70, 200, 40);
const QColor kHoverFill(0, 70, 200, 22);
} // namespace

ReportLinks::ReportLinks(ReportViewer& viewer) : QObject(&viewer), m_viewer(&viewer) {
    viewer.installEventFilter(this);
    viewer.viewport()->installEventFilter(this);
    viewer.viewport()->setMouseTracking(true);
    connect(&viewer, &ReportViewer::pageChanged, this, [this] { pageChanged(); });
}

void ReportLinks::setHint(const QString& hint) {
    m_hint = hint;
    updateStatus();
}

QString ReportLinks::status() const {
    return m_status;
}

bool ReportLinks::offered() const {
    return !m_hint.isEmpty();
}

std::shared_ptr<const Page> ReportLinks::shown() const {
    return m_viewer ? m_viewer->shownPage() : nullptr;
}

int ReportLinks::count() const {
    const auto page = shown();
    return page && offered() ? static_cast<int>(page->links.size()) : 0;
}

QString ReportLinks::text(int index) const {
    const auto page = shown();
    if (!page || index < 0 || index >= static_cast<int>(page->links.size()))
        return {};
    return page->textIn(page->links[static_cast<std::size_t>(index)].rect());
}

void ReportLinks::setCurrent(int index) {
    m_current = index >= 0 && index < count() ? index : -1;
    if (m_current >= 0)
        m_viewer->ensureAreaVisible(shown()->links[static_cast<std::size_t>(m_current)].rect());
    m_viewer->viewport()->update();
    updateStatus();
    ViewerAccessible::announce(m_viewer);
}

bool ReportLinks::moveNext() {
    if (m_current + 1 < count()) {
        setCurrent(m_current + 1);
        return true;
    }
    const int page = m_viewer->currentPage();
    m_viewer->nextPage();
    if (m_viewer->currentPage() == page)
        return false;
    setCurrent(0);
    return true;
}

bool ReportLinks::movePrevious() {
    if (m_current > 0) {
        setCurrent(m_current - 1);
        return true;
    }
    if (m_current < 0 && count() > 0) {
        setCurrent(count() - 1);
        return true;
    }
    const int page = m_viewer->currentPage();
    m_viewer->priorPage();
    if (m_viewer->currentPage() == page)
        return false;
    setCurrent(count() - 1);
    return true;
}

bool ReportLinks::find(const QString& text) {
    const QString folded = TextSearch::fold(text);
    if (!offered() || !m_viewer->isGenerated())
        return false;
    for (int number = 1;; ++number) {
        if (number > m_viewer->pageCount() &&
            (m_viewer->isFinished() || !m_viewer->generateUpTo(number) ||
             number > m_viewer->pageCount()))
            return false;
        const auto page = m_viewer->page(number);
        if (!page)
            return false;
        for (std::size_t i = 0; i < page->links.size(); ++i) {
            if (!TextSearch::fold(page->textIn(page->links[i].rect())).contains(folded))
                continue;
            m_viewer->gotoPage(number);
            setCurrent(static_cast<int>(i));
            return true;
        }
    }
}

bool ReportLinks::activateCurrent() {
    if (m_current < 0 || m_current >= count())
        return false;
    // The keys are copied: whatever answers may show another page.
    const QVariantMap keys = shown()->links[static_cast<std::size_t>(m_current)].keys;
    emit activated(keys);
    return true;
}

void ReportLinks::paint(QPainter& painter, QPointF origin, double scale) const {
    const auto page = shown();
    if (!page || !offered())
        return;
    const auto box = [&](int index) {
        const QRectF area = page->links[static_cast<std::size_t>(index)].rect();
        return QRectF(origin + area.topLeft() * scale, area.size() * scale).adjusted(-2, 0, 2, 0);
    };
    const int lines = count();
    if (m_hover >= 0 && m_hover < lines && m_hover != m_current)
        painter.fillRect(box(m_hover), kHoverFill);
    if (m_current >= 0 && m_current < lines) {
        painter.fillRect(box(m_current), kCursorFill);
        painter.setPen(QPen(kCursorPen, 1.5));
        painter.drawRect(box(m_current));
    }
}

int ReportLinks::linkAt(QPointF viewportPoint) const {
    const auto page = shown();
    if (!page || !offered())
        return -1;
    const QPointF point = m_viewer->pagePoint(viewportPoint);
    for (std::size_t i = 0; i < page->links.size(); ++i)
        if (page->links[i].rect().contains(point))
            return static_cast<int>(i);
    return -1;
}

void ReportLinks::setHover(int index) {
    if (index == m_hover)
        return;
    m_hover = index;
    if (index >= 0)
        m_viewer->viewport()->setCursor(Qt::PointingHandCursor);
    else
        m_viewer->viewport()->unsetCursor();
    m_viewer->viewport()->update();
    updateStatus();
}

bool ReportLinks::eventFilter(QObject* watched, QEvent* event) {
    if (m_viewer && watched == m_viewer->viewport())
        return mouseEvent(event);
    if (m_viewer && watched == m_viewer)
        return keyEvent(event);
    return false;
}

// A click puts the cursor on its line; a double click opens it.
bool ReportLinks::mouseEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        setHover(linkAt(static_cast<QMouseEvent*>(event)->position()));
        return false;
    case QEvent::Leave:
        setHover(-1);
        return false;
    case QEvent::MouseButtonPress: {
        const int index = linkAt(static_cast<QMouseEvent*>(event)->position());
        if (index >= 0)
            setCurrent(index);
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        const int index = linkAt(static_cast<QMouseEvent*>(event)->position());
        if (index < 0)
            return false;
        setCurrent(index);
        return activateCurrent();
    }
    default:
        return false;
    }
}

// Over a page without lines the keys scroll as before.
bool ReportLinks::keyEvent(QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_current < 0 && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            setCurrent(0);
        return false;
    }
    if (event->type() != QEvent::KeyPress || count() == 0)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
        moveNext();
        return true;
    case Qt::Key_Up:
        movePrevious();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return activateCurrent();
    default:
        return false;
    }
}

void ReportLinks::pageChanged() {
    m_current = -1;
    m_hover = -1;
    if (m_viewer)
        m_viewer->viewport()->unsetCursor();
    updateStatus();
}

void ReportLinks::updateStatus() {
    const QString status = offered() && (m_hover >= 0 || m_current >= 0) ? m_hint : QString();
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

} // namespace platform::report
