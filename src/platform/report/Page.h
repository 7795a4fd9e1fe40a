#pragma once

#include "FontRegistry.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace platform::report {

// Device-independent primitives; every length in millimetres from the paper's top-left corner
// (or from a band's origin while a band is being laid out). Floats keep thousands of pages
// small.

// A single line of text; the box is the text's own, already aligned inside its element.
struct TextItem {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    QString text;
    FontId font = 0;

    QRectF rect() const { return {x, y, width, height}; }
    double right() const { return double(x) + width; }
};

struct LineItem {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float weight = 0.75f; // points
    QRgb color = 0xff000000;
};

struct RectItem {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    QRgb fill = 0;       // fully transparent: not filled
    QRgb pen = 0;        // fully transparent: no outline
    float penWeight = 0; // points

    QRectF rect() const { return {x, y, width, height}; }
};

// A picture already fitted to its box.
struct PictureItem {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    QImage image;

    QRectF rect() const { return {x, y, width, height}; }
};

// A group header printed on a page, for a viewer's outline: its text and where it starts.
struct OutlineItem {
    float y = 0;
    int level = 0;
    QString text;
};

// An area the report marked as standing for something it can open (a band's link): the keys the
// band gave for the row printed there. No device draws it; a viewer lets the user choose it.
struct LinkItem {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    QVariantMap keys;

    QRectF rect() const { return {x, y, width, height}; }
};

// One generated page: what the devices draw, in drawing order rectangles, pictures, lines,
// texts.
class Page {
public:
    int number = 0;
    double width = 0;
    double height = 0;

    std::vector<RectItem> rects;
    std::vector<PictureItem> pictures;
    std::vector<LineItem> lines;
    std::vector<TextItem> texts;
    // Group headers printed on the page; no device draws them.
    std::vector<OutlineItem> outline;
    // Areas the report's bands marked, top to bottom.
    std::vector<LinkItem> links;

    bool isBlank() const {
        return rects.empty() && pictures.empty() && lines.empty() && texts.empty();
    }
    void clear();
    // Moves another page's items here, shifted by (dx, dy); other is left empty.
    void append(Page&& other, double dx, double dy);
    // The texts equal to text, in drawing order.
    std::vector<const TextItem*> find(const QString& text) const;
    // The texts whose middle lies in an area, line by line and left to right, joined by blanks.
    QString textIn(const QRectF& area) const;
    // Approximate bytes held by the page, for keeping memory in view.
    std::size_t memoryUse() const;
};

} // namespace platform::report
