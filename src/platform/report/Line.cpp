/*
 * Turns one side of the element's box into a straight line item, its ends in millimetres and its
 * weight left in points.
 */
#include "Line.h"

#include "Page.h"

namespace platform::report {

Line::Line(Band* band) : Element(band) {}

void Line::render(const RenderContext&, Page& out) const {
    const double right = left() + width();
    const double bottom = top() + height();
    LineItem item;
    item.weight = static_cast<float>(m_weight);
    item.color = m_color.rgba();
    // Starts as the top edge, so a case moves only what differs: a box at (10, 20) sized 50 x 5
    // gives (10, 25) to (60, 25) for Bottom.
    double x1 = left(), y1 = top(), x2 = right, y2 = top();
    switch (m_position) {
    case Position::Top:
        break;
    case Position::Bottom:
        y1 = y2 = bottom;
        break;
    case Position::Left:
        x2 = left();
        y2 = bottom;
        break;
    case Position::Right:
        x1 = x2 = right;
        y2 = bottom;
        break;
    }
    item.x1 = static_cast<float>(x1);
    item.y1 = static_cast<float>(y1);
    item.x2 = static_cast<float>(x2);
    item.y2 = static_cast<float>(y2);
    out.lines.push_back(item);
}

} // namespace platform::report
