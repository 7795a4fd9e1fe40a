#include "ToolBarPictures.h"

#include "platform/ui/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace forms {

namespace {

constexpr int side = 32;

QIcon draw(const std::function<void(QPainter&)>& drawing) {
    return platform::ui::drawnIcon(QSize(side, side), drawing);
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, QPointF(to.x() - 5, to.y()));
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to.x() - 9, to.y() - 7);
    head.lineTo(to.x() - 9, to.y() + 7);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
}

} // namespace

QIcon pictureSair() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(90, 60, 30), 2));
        p.setBrush(QColor(250, 245, 230));
        p.drawRect(QRectF(4, 3, 16, 26)); // the frame
        QPolygonF leaf{{4, 3}, {13, 7}, {13, 31}, {4, 29}};
        p.setBrush(QColor(170, 110, 50));
        p.drawPolygon(leaf); // the open door
        arrow(p, {15, 16}, {31, 16}, QColor(0, 140, 0));
    });
}

QIcon pictureVisualiza() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(0, 0, 128));
        p.drawRoundedRect(QRectF(2, 3, 28, 20), 2, 2); // the screen
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(10, 6, 12, 14)); // the page
        p.setPen(QPen(QColor(0, 0, 128), 1));
        for (int y = 9; y <= 17; y += 3)
            p.drawLine(QPointF(12, y), QPointF(20, y));
        p.setPen(QPen(QColor(60, 60, 60), 3));
        p.drawLine(QPointF(16, 23), QPointF(16, 27));
        p.drawLine(QPointF(9, 29), QPointF(23, 29)); // the stand
    });
}

QIcon pictureImprime() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 2, 14, 12)); // the sheet going in
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(2, 12, 28, 12), 2, 2); // the body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 20, 16, 10)); // the printed sheet
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.drawLine(QPointF(11, 24), QPointF(21, 24));
        p.drawLine(QPointF(11, 27), QPointF(19, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(26, 16), 1.5, 1.5); // the power light
    });
}

QIcon pictureOK() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(0, 150, 0), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{{5, 17}, {13, 25}, {27, 7}});
    });
}

QIcon pictureCancela() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(200, 0, 0), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    });
}

QIcon pictureLocaliza() {
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 128), 4));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QPointF(13, 13), 9, 9); // the lens
        p.setPen(QPen(QColor(90, 60, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28)); // the handle
    });
}

} // namespace forms
