#include "Element.h"

#include "Band.h"

namespace platform::report {

Element::Element(Band* band) : QObject(band) {
    if (band)
        band->addElement(this);
}

Band* Element::band() const {
    return qobject_cast<Band*>(parent());
}

void Element::setGeometry(double left, double top, double width, double height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

double Element::contentHeight(const RenderContext&) const {
    return m_height;
}

} // namespace platform::report
