#include "DrawnIcon.h"

#include <QPainter>
#include <QPixmap>

namespace platform::ui {

QIcon drawnIcon(QSize size, const std::function<void(QPainter&)>& drawing) {
    QIcon icon;
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform::ui
