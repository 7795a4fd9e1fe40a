#include "PageLines.h"

#include "FontRegistry.h"
#include "Page.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

std::vector<PageLine> pageLines(const Page& page) {
    const auto baseline = [](const TextItem* item) {
        return item->y + FontRegistry::ascent(item->font);
    };
    std::vector<const TextItem*> items;
    items.reserve(page.texts.size());
    for (const TextItem& item : page.texts)
        if (!item.text.trimmed().isEmpty())
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [&](const TextItem* a, const TextItem* b) {
        return baseline(a) < baseline(b);
    });
    std::vector<PageLine> lines;
    std::size_t first = 0;
    while (first < items.size()) {
        std::size_t end = first + 1;
        while (end < items.size() && baseline(items[end]) - baseline(items[first]) <= 0.5)
            ++end;
        std::sort(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(end),
                  [](const TextItem* a, const TextItem* b) { return a->x < b->x; });
        PageLine line{items[first]->y, items[first]->y + items[first]->height, {}};
        QStringList words;
        for (std::size_t i = first; i < end; ++i) {
            words << items[i]->text.trimmed();
            line.top = std::min(line.top, double(items[i]->y));
            line.bottom = std::max(line.bottom, double(items[i]->y + items[i]->height));
        }
        line.text = words.join(QLatin1Char(' '));
        lines.push_back(std::move(line));
        first = end;
    }
    return lines;
}

} // namespace platform::report
