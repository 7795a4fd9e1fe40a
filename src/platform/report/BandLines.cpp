#include "BandLines.h"

#include "Band.h"
#include "TextElement.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
// Elements whose tops differ by less than this print on one line.
constexpr double kSameLine = 1.0;
} // namespace

std::vector<BandLine> bandLines(const Band& band) {
    std::vector<const TextElement*> texts;
    for (const Element* element : band.elements())
        if (auto* text = qobject_cast<const TextElement*>(element); text && text->isVisible())
            texts.push_back(text);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto* a, const auto* b) { return a->top() < b->top(); });
    std::vector<BandLine> lines;
    for (const TextElement* text : texts) {
        if (lines.empty() || std::abs(text->top() - lines.back().top) >= kSameLine)
            lines.push_back({text->top(), {}});
        lines.back().elements.push_back(text);
    }
    for (BandLine& line : lines)
        std::stable_sort(line.elements.begin(), line.elements.end(),
                         [](const auto* a, const auto* b) { return a->left() < b->left(); });
    return lines;
}

QString BandLine::text(const RenderContext& context) const {
    QStringList parts;
    for (const TextElement* element : elements) {
        const QString part = element->text(context).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace platform::report
