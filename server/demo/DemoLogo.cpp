/*
 * Draws a logo in memory and returns it as BMP bytes: a colour band, a disc with a white polygon
 * inside and four bars. Colour, corner count and bar widths are derived from the company code,
 * with no random draw, so a code keeps its picture.
 */
#include "DemoContext.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace server {

// Shapes only, no text: drawing needs no font and so no GUI application.
QByteArray demoLogo(int company) {
    static const QColor colours[] = {QColor(0, 84, 147), QColor(190, 60, 30), QColor(30, 130, 70),
                                     QColor(120, 60, 150), QColor(90, 90, 90)};
    // Five colours repeat, so company 6 gets the colour of company 1.
    const QColor colour = colours[(company - 1) % std::size(colours)];
    QImage image(240, 96, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 240, 0);
    band.setColorAt(0, colour);
    band.setColorAt(1, colour.lighter(170));
    painter.fillRect(QRect(0, 76, 240, 20), band);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRect(12, 8, 60, 60));
    painter.setBrush(Qt::white);
    QPainterPath mark;
    // Three to six corners: company 4 gets three, company 1 four.
    const int corners = 3 + company % 4;
    for (int i = 0; i < corners; ++i) {
        // The y axis points down, so starting a quarter turn back puts the first corner at the
        // top, at (42, 18).
        const double angle = 2 * M_PI * i / corners - M_PI / 2;
        const QPointF point(42 + 20 * std::cos(angle), 38 + 20 * std::sin(angle));
        if (i == 0)
            mark.moveTo(point);
        else
            mark.lineTo(point);
    }
    mark.closeSubpath();
    painter.drawPath(mark);
    painter.setBrush(colour.darker(120));
    // For company 1 the bars are 137, 112, 87 and 62 wide.
    for (int bar = 0; bar < 4; ++bar)
        painter.drawRoundedRect(QRectF(88, 14 + bar * 14, 140 - bar * 25 - company * 3, 8), 3, 3);
    // Painting must be finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace server
