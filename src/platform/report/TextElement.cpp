#include "TextElement.h"

#include "Page.h"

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
    } else if (textWidth > width() + 1e-9 && !right && !centre) {
        // A left-aligned text (a description) is cut at its box so that it does not run into
        // the next column; right-aligned ones (numbers, dates, codes) are never cut, since a
        // cut figure would read as another value: they reach past their box to the left.
        value = clipped(m_fontId, value, width());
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
