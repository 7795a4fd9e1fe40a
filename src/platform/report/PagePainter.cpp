/*
 * Draws a page through a QPainter as rectangles, pictures, lines, then texts, so later kinds cover
 * earlier ones. Items outside the visible area are skipped. Pen widths and font sizes go from
 * points to millimetres and then through the scale, while fonts are built on first use and kept by
 * id.
 */
#include "PagePainter.h"

#include "Page.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform::report {

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;

QColor colorOf(QRgb rgba) {
    return QColor::fromRgba(rgba);
}
} // namespace

PagePainter::PagePainter(QPainter& painter, double scale, QPointF origin)
    : m_painter(painter), m_scale(scale), m_origin(origin),
      m_deviceDpi(painter.device() ? painter.device()->logicalDpiY() : 72) {}

// The reference holds only until a later call, which may grow the cache and move its fonts.
const QFont& PagePainter::font(FontId id) {
    if (id >= m_fonts.size()) {
        m_fonts.resize(id + 1u);
        m_fontReady.resize(id + 1u, false);
    }
    if (!m_fontReady[id]) {
        // A size 10 font at 96 dpi and a scale of 96 / 25.4 comes out at 10 points; twice the
        // scale gives 20.
        QFont qfont = FontRegistry::qfont(id);
        // Point size that gives the font's height in millimetres at this scale on this device.
        qfont.setPointSizeF(FontRegistry::font(id).size * kMmPerPoint * m_scale * 72.0 /
                            m_deviceDpi);
        m_fonts[id] = qfont;
        m_fontReady[id] = true;
    }
    return m_fonts[id];
}

void PagePainter::paint(const Page& page, const QRectF& visible) {
    // A null area shows everything. The 1 mm margin lets through pens that reach past their box,
    // and gives horizontal and vertical lines, whose box has no area, something to intersect.
    const auto shows = [&visible](const QRectF& box) {
        return visible.isNull() || visible.intersects(box.adjusted(-1, -1, 1, 1));
    };
    m_painter.save();
    for (const RectItem& item : page.rects) {
        if (!shows(item.rect()))
            continue;
        const QRectF box(at(item.x, item.y), at(item.x + item.width, item.y + item.height));
        if (qAlpha(item.fill) > 0)
            m_painter.fillRect(box, colorOf(item.fill));
        // QPen draws width 0 as a one-pixel line, so a zero weight has to be kept out here.
        if (qAlpha(item.pen) > 0 && item.penWeight > 0) {
            m_painter.setPen(QPen(colorOf(item.pen), item.penWeight * kMmPerPoint * m_scale));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(box);
        }
    }
    for (const PictureItem& item : page.pictures) {
        if (shows(item.rect()))
            m_painter.drawImage(
                QRectF(at(item.x, item.y), at(item.x + item.width, item.y + item.height)),
                item.image);
    }
    for (const LineItem& item : page.lines) {
        const QRectF box =
            QRectF(QPointF(item.x1, item.y1), QPointF(item.x2, item.y2)).normalized();
        if (!shows(box))
            continue;
        QPen pen(colorOf(item.color), item.weight * kMmPerPoint * m_scale);
        // QPen's default square cap would lengthen the line by half its width at both ends.
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(at(item.x1, item.y1), at(item.x2, item.y2));
    }
    m_painter.setPen(Qt::black);
    int current = -1;
    for (const TextItem& item : page.texts) {
        if (!shows(item.rect()))
            continue;
        if (item.font != current) {
            m_painter.setFont(font(item.font));
            current = item.font;
        }
        // drawText takes the baseline, so the ascent is added to the top of the box.
        m_painter.drawText(at(item.x, item.y + FontRegistry::ascent(item.font)), item.text);
    }
    m_painter.restore();
}

} // namespace platform::report
