#pragma once

#include "RenderContext.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace platform::report {

class Element;
class Page;

// A horizontal strip of a report printed as a whole: page header or footer, a group's header
// or footer, the detail line, the summary. Heights in millimetres.
class Band : public QObject {
    Q_OBJECT
public:
    enum class Kind { PageHeader, PageFooter, GroupHeader, GroupFooter, Detail, Summary };

    Band(Kind kind, QObject* owner);

    Kind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Runs each time the band is about to print; it may change captions or visibility.
    std::function<void(Band&)> beforePrint;
    // Asked each time the band prints, for the current row: keys that the band's area on the
    // page stands for (Page::links), for a viewer to hand back when the user chooses it; none
    // leaves the area unmarked. The engine never reads the keys.
    std::function<QVariantMap(const Band&)> link;

    const std::vector<Element*>& elements() const { return m_elements; }
    // Creates an element of this band with the given component name.
    template <typename T, typename... Args> T* add(const QString& name, Args&&... args) {
        auto* element = new T(this, std::forward<Args>(args)...);
        element->setObjectName(name);
        return element;
    }
    void addElement(Element* element);

    // The design height grown by its stretching elements for the current row.
    double requiredHeight(const RenderContext& context) const;
    // Adds every visible element's primitives, in band coordinates.
    void render(const RenderContext& context, Page& out) const;

private:
    Kind m_kind;
    double m_height = 0;
    bool m_visible = true;
    std::vector<Element*> m_elements;
};

} // namespace platform::report
