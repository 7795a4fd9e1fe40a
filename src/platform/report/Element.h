#pragma once

#include "RenderContext.h"

#include <QObject>

namespace platform::report {

class Band;
class Group;
class Page;
class Pipeline;

// A printable element of a band; position and size in millimetres from the band's top-left
// corner (the left margin of the paper).
class Element : public QObject {
    Q_OBJECT
public:
    explicit Element(Band* band);

    Band* band() const;

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setGeometry(double left, double top, double width, double height);
    void setLeft(double left) { m_left = left; }
    void setTop(double top) { m_top = top; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // A free number for the report's event handlers.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Called when generation starts: resolve fields and the like.
    virtual void prepare() {}
    // The pipeline the element reads, which generation must start; nullptr for none.
    virtual Pipeline* dataPipeline() const { return nullptr; }
    // Whether the element prints the page count, which only a counting pass makes known.
    virtual bool needsPageCount() const { return false; }
    // A running total answers true; generation then calls resetTotal() as each pass starts
    // (group nullptr) and as each group opens, and accumulate() for every row.
    virtual bool accumulates() const { return false; }
    virtual void resetTotal(const Group* /*opened*/) {}
    virtual void accumulate() {}
    // Height the element needs for the current row; more than height() stretches its band.
    virtual double contentHeight(const RenderContext& context) const;
    // Adds the element's primitives, in band coordinates.
    virtual void render(const RenderContext& context, Page& out) const = 0;

private:
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_visible = true;
    int m_tag = 0;
};

} // namespace platform::report
