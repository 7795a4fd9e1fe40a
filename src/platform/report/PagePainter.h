#pragma once

#include "FontRegistry.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <vector>

class QPainter;

namespace platform::report {

class Page;

// Draws pages on any painter: the viewer's widget, a printer, a PDF file. It reads nothing
// but the page.
class PagePainter {
public:
    // scale: device pixels per millimetre; origin: where the paper's corner lands, in pixels.
    PagePainter(QPainter& painter, double scale, QPointF origin = {});

    // Draws the page; with a visible area (in page millimetres) only what meets it.
    void paint(const Page& page, const QRectF& visible = {});

private:
    const QFont& font(FontId id);
    QPointF at(double x, double y) const {
        return {m_origin.x() + x * m_scale, m_origin.y() + y * m_scale};
    }

    QPainter& m_painter;
    double m_scale;
    QPointF m_origin;
    int m_deviceDpi;
    std::vector<QFont> m_fonts;
    std::vector<bool> m_fontReady;
};

} // namespace platform::report
