#include "Band.h"

#include "Element.h"

#include <algorithm>

namespace platform::report {

Band::Band(Kind kind, QObject* owner) : QObject(owner), m_kind(kind) {}

void Band::addElement(Element* element) {
    m_elements.push_back(element);
    connect(element, &QObject::destroyed, this, [this, element] {
        m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), element),
                         m_elements.end());
    });
}

double Band::requiredHeight(const RenderContext& context) const {
    double growth = 0;
    for (const Element* element : m_elements)
        if (element->isVisible())
            growth = std::max(growth, element->contentHeight(context) - element->height());
    return m_height + growth;
}

void Band::render(const RenderContext& context, Page& out) const {
    for (const Element* element : m_elements)
        if (element->isVisible())
            element->render(context, out);
}

} // namespace platform::report
