#pragma once

#include "Element.h"
#include "Font.h"
#include "FontRegistry.h"
#include "SheetCell.h"

#include <QColor>

namespace platform::report {

// An element that prints one line of text in its font and alignment.
class TextElement : public Element {
    Q_OBJECT
public:
    explicit TextElement(Band* band);

    const Font& font() const { return FontRegistry::font(m_fontId); }
    void setFont(const Font& font) { m_fontId = FontRegistry::idOf(font); }
    FontId fontId() const { return m_fontId; }

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    // The box follows the text: a right-aligned element keeps its right edge, a left-aligned
    // one its left edge.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    // Background behind the text; transparent by default.
    QColor background() const { return m_background; }
    void setBackground(const QColor& color) { m_background = color; }

    // The text the element prints now.
    virtual QString text(const RenderContext& context) const = 0;
    // Whether the text is a figure (a number, a date, a code): too wide for its box, a figure
    // prints in a smaller font, since cut it would read as another value; any other text is cut
    // at the box's edge. By default the texts aligned right or centred are figures.
    virtual bool isFigure(const RenderContext& context) const;
    void render(const RenderContext& context, Page& out) const override;
    // The value a spreadsheet cell holds for the current row, without the text and the font,
    // which SheetCell::of adds: a number or a date keeps its value; by default, none.
    virtual SheetCell sheetCell() const { return {}; }

private:
    FontId m_fontId;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    QColor m_background = Qt::transparent;
};

} // namespace platform::report
