/*
 * Fills, empties and searches a page's items, kept in one vector per kind. Appending shifts
 * another page's items and moves them in, so content laid out from its own origin can be placed
 * anywhere. The text lookups only read: one returns exact matches, the other rebuilds reading
 * order from positions.
 */
#include "Page.h"

#include <QStringList>
#include <algorithm>

namespace platform::report {

namespace {
constexpr double kLineTolerance = 0.5; // millimetres
} // namespace

// Leaves number, width and height as they were; the vectors keep their capacity for reuse.
void Page::clear() {
    rects.clear();
    pictures.clear();
    lines.clear();
    texts.clear();
    outline.clear();
    links.clear();
}

namespace {
// The two vectors must be distinct: growing the one being walked would invalidate the loop.
template <typename Item, typename Shift>
void moveInto(std::vector<Item>& to, std::vector<Item>& from, Shift shift) {
    for (Item& item : from) {
        shift(item);
        to.push_back(std::move(item));
    }
    from.clear();
}
} // namespace

void Page::append(Page&& other, double dx, double dy) {
    const auto fx = static_cast<float>(dx);
    const auto fy = static_cast<float>(dy);
    const auto boxed = [fx, fy](auto& item) {
        item.x += fx;
        item.y += fy;
    };
    moveInto(rects, other.rects, boxed);
    moveInto(pictures, other.pictures, boxed);
    moveInto(lines, other.lines, [fx, fy](LineItem& item) {
        item.x1 += fx;
        item.x2 += fx;
        item.y1 += fy;
        item.y2 += fy;
    });
    moveInto(texts, other.texts, boxed);
    moveInto(links, other.links, boxed);
}

// The pointers refer into texts, so they hold only until that vector changes.
std::vector<const TextItem*> Page::find(const QString& text) const {
    std::vector<const TextItem*> found;
    for (const TextItem& item : texts)
        if (item.text == text)
            found.push_back(&item);
    return found;
}

QString Page::textIn(const QRectF& area) const {
    std::vector<const TextItem*> inside;
    for (const TextItem& item : texts)
        if (!item.text.isEmpty() && area.contains(item.rect().center()))
            inside.push_back(&item);
    const auto middle = [](const TextItem* item) { return item->rect().center().y(); };
    // Sorting by middle first makes each line a contiguous run, which the search below relies on.
    std::sort(inside.begin(), inside.end(),
              [&middle](const TextItem* a, const TextItem* b) { return middle(a) < middle(b); });
    // Texts of one line differ in height by their fonts: a line gathers the middles that lie
    // close to its first one.
    QStringList parts;
    for (auto line = inside.begin(); line != inside.end();) {
        const double top = middle(*line);
        // With middles at 10.0, 10.4 and 10.8, the first line takes 10.0 and 10.4, and 10.8 starts
        // another because it exceeds 10.5. The first item never ends its own line, so the loop
        // advances.
        const auto end = std::find_if(line, inside.end(), [&](const TextItem* item) {
            return middle(item) > top + kLineTolerance;
        });
        std::sort(line, end, [](const TextItem* a, const TextItem* b) { return a->x < b->x; });
        for (auto item = line; item != end; ++item)
            parts << (*item)->text;
        line = end;
    }
    return parts.join(QLatin1Char(' '));
}

std::size_t Page::memoryUse() const {
    // Counts capacity rather than size, because spare slots occupy memory too.
    std::size_t bytes = sizeof(Page) + rects.capacity() * sizeof(RectItem) +
                        pictures.capacity() * sizeof(PictureItem) +
                        lines.capacity() * sizeof(LineItem) + texts.capacity() * sizeof(TextItem) +
                        links.capacity() * sizeof(LinkItem);
    for (const TextItem& item : texts)
        bytes += sizeof(char16_t) * static_cast<std::size_t>(item.text.capacity()) + 16;
    return bytes;
}

} // namespace platform::report
