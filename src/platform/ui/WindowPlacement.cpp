#include "WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace platform::ui
