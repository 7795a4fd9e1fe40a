#include "TextElement.h"

#include "Page.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
// The beginning of text that fits width.
QString clipped(FontId font, const QString& text, double width) {
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (FontRegistry::textWidth(font, text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

// The font, in quarter points smaller than font, in which text fits width.
FontId shrunk(FontId font, const QString& text, double width) {
    Font smaller = FontRegistry::font(font);
    const double ratio = width / FontRegistry::textWidth(font, text);
    smaller.size = std::max(1.0, std::floor(smaller.size * ratio * 4) / 4);
    FontId id = FontRegistry::idOf(smaller);
    while (smaller.size > 1.0 && FontRegistry::textWidth(id, text) > width) {
        smaller.size -= 0.25;
        id = FontRegistry::idOf(smaller);
    }
    return id;
}
} // namespace

TextElement::TextElement(Band* band) : Element(band), m_fontId(FontRegistry::idOf(Font{})) {}

bool TextElement::isFigure(const RenderContext&) const {
    return m_alignment.testFlag(Qt::AlignRight) || m_alignment.testFlag(Qt::AlignHCenter);
}

// A text never leaves its box unless the box follows the text (auto size): so no text covers
// another element of its band. A line holds no line break or tab: control characters print
// (and copy) as spaces.
void TextElement::render(const RenderContext& context, Page& out) const {
    QString value = text(context);
    for (QChar& c : value)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    FontId font = m_fontId;
    double textWidth = value.isEmpty() ? 0.0 : FontRegistry::textWidth(font, value);
    const bool right = m_alignment.testFlag(Qt::AlignRight);
    const bool centre = m_alignment.testFlag(Qt::AlignHCenter);
    double boxLeft = left();
    double boxWidth = width();
    if (m_autoSize) {
        boxWidth = textWidth;
        if (right)
            boxLeft = left() + width() - textWidth;
        else if (centre)
            boxLeft = left() + (width() - textWidth) / 2;
    } else if (textWidth > width() + 1e-9) {
        if (isFigure(context))
            font = shrunk(font, value, width());
        else
            value = clipped(font, value, width());
        textWidth = FontRegistry::textWidth(font, value);
    }
    if (m_background.alpha() > 0) {
        RectItem box;
        box.x = static_cast<float>(boxLeft);
        box.y = static_cast<float>(top());
        box.width = static_cast<float>(boxWidth);
        box.height = static_cast<float>(height());
        box.fill = m_background.rgba();
        out.rects.push_back(box);
    }
    if (value.isEmpty())
        return;
    double x = boxLeft;
    if (right)
        x = boxLeft + boxWidth - textWidth;
    else if (centre)
        x = boxLeft + (boxWidth - textWidth) / 2;
    // A smaller font keeps the baseline of the others on the line.
    TextItem item;
    item.x = static_cast<float>(x);
    item.y =
        static_cast<float>(top() + FontRegistry::ascent(m_fontId) - FontRegistry::ascent(font));
    item.width = static_cast<float>(textWidth);
    item.height = static_cast<float>(FontRegistry::lineHeight(font));
    item.text = std::move(value);
    item.font = font;
    out.texts.push_back(std::move(item));
}

} // namespace platform::report
