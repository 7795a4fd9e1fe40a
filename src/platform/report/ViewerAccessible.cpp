#include "ViewerAccessible.h"

#include "PageLines.h"
#include "ReportLinks.h"
#include "ReportViewer.h"

#include <algorithm>

namespace platform::report {

namespace {
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::report::ReportViewer") && object->isWidgetType())
        return new ViewerAccessible(static_cast<ReportViewer*>(object));
    return nullptr;
}

// The page line the viewer's line cursor stands on; -1 when none.
int cursorLine(const ReportViewer& viewer, const std::vector<PageLine>& lines) {
    const auto page = viewer.shownPage();
    const int link = viewer.links().current();
    if (!page || link < 0 || link >= int(page->links.size()))
        return -1;
    const QRectF area = page->links[std::size_t(link)].rect();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].bottom > area.top() && lines[i].top < area.bottom())
            return int(i);
    return -1;
}
} // namespace

ViewerAccessible::ViewerAccessible(ReportViewer* viewer)
    : QAccessibleWidget(viewer, QAccessible::Document) {}

void ViewerAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

ReportViewer* ViewerAccessible::viewer() const {
    return static_cast<ReportViewer*>(object());
}

void ViewerAccessible::announce(ReportViewer* viewer) {
    auto* self = static_cast<ViewerAccessible*>(QAccessible::queryAccessibleInterface(viewer));
    if (!self)
        return;
    const auto page = viewer->shownPage();
    const std::vector<PageLine> lines = page ? pageLines(*page) : std::vector<PageLine>();
    std::vector<int> starts;
    self->pageText(&starts);
    const int line = cursorLine(*viewer, lines);
    self->m_cursor = line >= 0 && line < int(starts.size()) ? starts[std::size_t(line)] : 0;
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(viewer, self->m_cursor);
    QAccessible::updateAccessibility(&moved);
    QAccessibleEvent described(viewer, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void* ViewerAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ViewerAccessible::text(QAccessible::Text kind) const {
    const ReportViewer* shown = viewer();
    switch (kind) {
    case QAccessible::Name:
        if (!shown->accessibleName().isEmpty())
            return shown->accessibleName();
        return QStringLiteral("Página do relatório");
    case QAccessible::Description: {
        // The line at the cursor, else where the page stands.
        const auto page = shown->shownPage();
        if (page) {
            const std::vector<PageLine> lines = pageLines(*page);
            if (const int line = cursorLine(*shown, lines); line >= 0)
                return lines[std::size_t(line)].text;
        }
        return QStringLiteral("Página %1 de %2").arg(shown->currentPage()).arg(shown->pageCount());
    }
    case QAccessible::Value:
        return pageText();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QString ViewerAccessible::pageText(std::vector<int>* starts) const {
    const auto page = viewer()->shownPage();
    if (!page)
        return {};
    QString out;
    for (const PageLine& line : pageLines(*page)) {
        if (starts)
            starts->push_back(int(out.size()));
        out += line.text;
        out += QLatin1Char('\n');
    }
    return out;
}

int ViewerAccessible::lineAt(int offset, const std::vector<int>& starts) const {
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return std::max(0, int(after - starts.begin()) - 1);
}

void ViewerAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

int ViewerAccessible::cursorPosition() const {
    return m_cursor;
}

void ViewerAccessible::setCursorPosition(int position) {
    m_cursor = std::clamp(position, 0, characterCount());
}

QString ViewerAccessible::text(int startOffset, int endOffset) const {
    return pageText().mid(startOffset, std::max(0, endOffset - startOffset));
}

QString ViewerAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const {
    std::vector<int> starts;
    QString all = pageText(&starts);
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset >= all.size())
        return {};
    if (boundaryType == QAccessible::CharBoundary) {
        *startOffset = offset;
        *endOffset = offset + 1;
        return all.mid(offset, 1);
    }
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = int(all.size());
        return all;
    }
    // Words, sentences and paragraphs of a report are its lines.
    const std::size_t line = std::size_t(lineAt(offset, starts));
    *startOffset = starts[line];
    *endOffset = line + 1 < starts.size() ? starts[line + 1] : int(all.size());
    return all.mid(*startOffset, *endOffset - *startOffset);
}

QString ViewerAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString ViewerAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    if (end < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int ViewerAccessible::characterCount() const {
    return int(pageText().size());
}

QRect ViewerAccessible::characterRect(int offset) const {
    const auto page = viewer()->shownPage();
    if (!page)
        return {};
    std::vector<int> starts;
    pageText(&starts);
    const std::vector<PageLine> lines = pageLines(*page);
    if (lines.empty())
        return {};
    const PageLine& line = lines[std::size_t(lineAt(offset, starts))];
    const QRectF area =
        viewer()->viewportArea(QRectF(0, line.top, page->width, line.bottom - line.top));
    return QRect(viewer()->viewport()->mapToGlobal(area.topLeft().toPoint()), area.size().toSize());
}

int ViewerAccessible::offsetAtPoint(const QPoint& point) const {
    const auto page = viewer()->shownPage();
    if (!page)
        return -1;
    const QPointF at = viewer()->pagePoint(viewer()->viewport()->mapFromGlobal(point));
    std::vector<int> starts;
    pageText(&starts);
    const std::vector<PageLine> lines = pageLines(*page);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (at.y() >= lines[i].top && at.y() <= lines[i].bottom)
            return starts[i];
    return -1;
}

QString ViewerAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

} // namespace platform::report
