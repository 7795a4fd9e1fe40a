/*
 * Paints the message window's two pictures with QPainter on pixmaps of fixed size. Each call
 * paints a fresh pixmap and returns it by value, so callers share no state. The background is
 * opaque and built in layers, with the frame last; the icon sits on a transparent pixmap so that
 * what lies behind shows around it.
 */
#include "ErroPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace errors {

namespace {
constexpr QColor kNavy(0, 0, 128);
constexpr QColor kSteel(70, 110, 170);

// A new QPixmap holds undefined pixels, so it is filled before anything is painted.
QPixmap blank(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    return picture;
}
} // namespace

QPixmap messageBackground() {
    constexpr int kWidth = 479;
    constexpr int kHeight = 209;
    constexpr int kTitle = 26;
    constexpr int kButtonStrip = 48;
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient title(0, 0, kWidth, 0);
    title.setColorAt(0, kNavy);
    title.setColorAt(1, kSteel);
    painter.fillRect(0, 0, kWidth, kTitle, title);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(12, 0, kWidth - 24, kTitle), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Mensagem"));

    QLinearGradient strip(0, kHeight - kButtonStrip, 0, kHeight);
    strip.setColorAt(0, QColor(236, 240, 248));
    strip.setColorAt(1, QColor(214, 222, 238));
    // Covers x 1 to 477 and y 161 to 207, leaving the outermost pixels to the frame.
    painter.fillRect(1, kHeight - kButtonStrip, kWidth - 2, kButtonStrip - 1, strip);
    painter.setPen(QPen(QColor(190, 200, 220), 1));
    painter.drawLine(1, kHeight - kButtonStrip, kWidth - 2, kHeight - kButtonStrip);

    painter.setPen(QPen(kNavy, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen centred on half coordinates covers whole pixels; on whole coordinates,
    // antialiasing would smear the frame over two.
    painter.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
    return picture;
}

QPixmap messageIcon() {
    QPixmap picture = blank(48, 49);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath triangle;
    triangle.moveTo(24, 3);
    triangle.lineTo(45, 43);
    triangle.lineTo(3, 43);
    triangle.closeSubpath();
    QLinearGradient fill(0, 3, 0, 43);
    fill.setColorAt(0, QColor(255, 221, 92));
    fill.setColorAt(1, QColor(240, 168, 24));
    painter.setPen(QPen(QColor(150, 96, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    // The bar's centre, 21.5 + 2.5 = 24, lies under the triangle's tip, as does the dot's.
    painter.drawRoundedRect(QRectF(21.5, 14, 5, 17), 2.5, 2.5);
    painter.drawEllipse(QPointF(24, 37), 3, 3);
    return picture;
}

} // namespace errors
