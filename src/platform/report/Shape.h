#pragma once

#include "Element.h"

#include <QColor>

namespace platform::report {

// A filled and/or outlined rectangle.
class Shape : public Element {
    Q_OBJECT
public:
    explicit Shape(Band* band);

    void setBrushColor(const QColor& color) { m_brush = color; }
    double penWeight() const { return m_penWeight; }
    void setPenWeight(double points) { m_penWeight = points; }

    void render(const RenderContext& context, Page& out) const override;

private:
    QColor m_brush = Qt::white;
    double m_penWeight = 0.75;
};

} // namespace platform::report
