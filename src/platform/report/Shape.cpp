#include "Shape.h"

#include "Page.h"

namespace platform::report {

Shape::Shape(Band* band) : Element(band) {}

void Shape::render(const RenderContext&, Page& out) const {
    RectItem item;
    item.x = static_cast<float>(left());
    item.y = static_cast<float>(top());
    item.width = static_cast<float>(width());
    item.height = static_cast<float>(height());
    item.fill = m_brush.rgba();
    item.pen = m_penWeight > 0 ? qRgb(0, 0, 0) : 0;
    item.penWeight = static_cast<float>(m_penWeight);
    out.rects.push_back(item);
}

} // namespace platform::report
