/*
 * Holds the side, weight and colour that rendering copies into a line item, so a change affects
 * only items made afterwards.
 */
#pragma once

#include "Element.h"

#include <QColor>

namespace platform::report {

// A rule along one side of its box.
class Line : public Element {
    Q_OBJECT
public:
    // The line is as long as the box is wide for Top and Bottom, and as long as it is high for
    // Left and Right.
    enum class Position { Top, Bottom, Left, Right };

    explicit Line(Band* band);

    Position position() const { return m_position; }
    void setPosition(Position position) { m_position = position; }
    // Pen width in points.
    double weight() const { return m_weight; }
    void setWeight(double points) { m_weight = points; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    void render(const RenderContext& context, Page& out) const override;

private:
    Position m_position = Position::Top;
    double m_weight = 0.75;
    QColor m_color = Qt::black;
};

} // namespace platform::report
