#include "ReportLinks.h"

#include "ReportPages.h"
#include "TextSearch.h"

#include <QPainter>

namespace platform::report {

namespace {
const QColor kCursorPen(0, 0, 128);
const QColor kCursorFill(0, 70, 200, 40);
const QColor kHoverFill(0, 70, 200, 22);
} // namespace

ReportLinks::ReportLinks(ReportPages& pages, QObject* parent) : QObject(parent), m_pages(&pages) {
    connect(&pages, &ReportPages::pageChanged, this, [this] { pageChanged(); });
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
    return m_pages ? m_pages->shownPage() : nullptr;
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
        m_pages->showArea(shown()->links[static_cast<std::size_t>(m_current)].rect());
    emit changed();
    updateStatus();
    emit cursorMoved();
}

bool ReportLinks::moveNext() {
    if (m_current + 1 < count()) {
        setCurrent(m_current + 1);
        return true;
    }
    const int page = m_pages->currentPage();
    m_pages->nextPage();
    if (m_pages->currentPage() == page)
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
    const int page = m_pages->currentPage();
    m_pages->priorPage();
    if (m_pages->currentPage() == page)
        return false;
    setCurrent(count() - 1);
    return true;
}

bool ReportLinks::find(const QString& text) {
    const QString folded = TextSearch::fold(text);
    if (!offered() || !m_pages->isGenerated())
        return false;
    for (int number = 1;; ++number) {
        if (number > m_pages->pageCount()) {
            if (m_pages->isFinished())
                return false;
            m_pages->generateUpTo(number);
            if (number > m_pages->pageCount())
                return false;
        }
        const auto page = m_pages->page(number);
        if (!page)
            return false;
        for (std::size_t i = 0; i < page->links.size(); ++i) {
            if (!TextSearch::fold(page->textIn(page->links[i].rect())).contains(folded))
                continue;
            m_pages->gotoPage(number);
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

int ReportLinks::linkAt(QPointF pagePoint) const {
    const auto page = shown();
    if (!page || !offered())
        return -1;
    for (std::size_t i = 0; i < page->links.size(); ++i)
        if (page->links[i].rect().contains(pagePoint))
            return static_cast<int>(i);
    return -1;
}

void ReportLinks::setHover(int index) {
    if (index == m_hover)
        return;
    m_hover = index;
    emit changed();
    updateStatus();
}

// A click puts the cursor on its line; a double click opens it.
bool ReportLinks::pointer(QEvent::Type type, QPointF pagePoint) {
    const int index = linkAt(pagePoint);
    switch (type) {
    case QEvent::MouseMove:
        setHover(index);
        return false;
    case QEvent::MouseButtonPress:
        if (index >= 0)
            setCurrent(index);
        return false;
    case QEvent::MouseButtonDblClick:
        if (index < 0)
            return false;
        setCurrent(index);
        return activateCurrent();
    default:
        return false;
    }
}

void ReportLinks::left() {
    setHover(-1);
}

void ReportLinks::focused(Qt::FocusReason reason) {
    if (m_current < 0 && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
        setCurrent(0);
}

bool ReportLinks::key(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // Shift+Enter opens the line too: what Shift asks for is the listener's to read.
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (count() == 0 || (held && !(opens && held == Qt::ShiftModifier)))
        return false;
    switch (key) {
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
    emit changed();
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
