#include "Page.h"

namespace platform::report {

void Page::clear() {
    rects.clear();
    pictures.clear();
    lines.clear();
    texts.clear();
    outline.clear();
}

namespace {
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
}

std::vector<const TextItem*> Page::find(const QString& text) const {
    std::vector<const TextItem*> found;
    for (const TextItem& item : texts)
        if (item.text == text)
            found.push_back(&item);
    return found;
}

std::size_t Page::memoryUse() const {
    std::size_t bytes = sizeof(Page) + rects.capacity() * sizeof(RectItem) +
                        pictures.capacity() * sizeof(PictureItem) +
                        lines.capacity() * sizeof(LineItem) + texts.capacity() * sizeof(TextItem);
    for (const TextItem& item : texts)
        bytes += sizeof(char16_t) * static_cast<std::size_t>(item.text.capacity()) + 16;
    return bytes;
}

} // namespace platform::report
