#include "TextElement.h"

#include "Page.h"

namespace platform::report {

namespace {
// The part of text that fits width, cut on the side away from the alignment, as a clipped
// box would show it.
QString clipped(FontId font, const QString& text, double width, bool keepRight) {
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        const QString part = keepRight ? text.right(mid) : text.left(mid);
        if (FontRegistry::textWidth(font, part) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return keepRight ? text.right(low) : text.left(low);
}
} // namespace

TextElement::TextElement(Band* band) : Element(band), m_fontId(FontRegistry::idOf(Font{})) {}

void TextElement::render(const RenderContext& context, Page& out) const {
    QString value = text(context);
    double textWidth = value.isEmpty() ? 0.0 : FontRegistry::textWidth(m_fontId, value);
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
        value = clipped(m_fontId, value, width(), right);
        textWidth = FontRegistry::textWidth(m_fontId, value);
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
    TextItem item;
    item.x = static_cast<float>(x);
    item.y = static_cast<float>(top());
    item.width = static_cast<float>(textWidth);
    item.height = static_cast<float>(FontRegistry::lineHeight(m_fontId));
    item.text = std::move(value);
    item.font = m_fontId;
    out.texts.push_back(std::move(item));
}

} // namespace platform::report
