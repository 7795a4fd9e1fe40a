#include "Page.h"

namespace platform::report {

void Page::clear() {
    rects.clear();
    pictures.clear();
    lines.clear();
    texts.clear();
}

void Page::append(const Page& other, double dx, double dy) {
    const auto fx = static_cast<float>(dx);
    const auto fy = static_cast<float>(dy);
    for (RectItem item : other.rects) {
        item.x += fx;
        item.y += fy;
        rects.push_back(item);
    }
    for (PictureItem item : other.pictures) {
        item.x += fx;
        item.y += fy;
        pictures.push_back(std::move(item));
    }
    for (LineItem item : other.lines) {
        item.x1 += fx;
        item.x2 += fx;
        item.y1 += fy;
        item.y2 += fy;
        lines.push_back(item);
    }
    for (TextItem item : other.texts) {
        item.x += fx;
        item.y += fy;
        texts.push_back(std::move(item));
    }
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
