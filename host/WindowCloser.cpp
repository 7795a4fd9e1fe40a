#include "WindowCloser.h"

#include <QApplication>
#include <QWidget>

namespace {
constexpr int kTickMs = 100;
} // namespace

WindowCloser::WindowCloser(int delayMs) {
    if (delayMs <= 0)
        return;
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &WindowCloser::closeInnermost);
    QTimer::singleShot(delayMs, &m_tick, [this] {
        m_tick.start();
        closeInnermost();
    });
}

// A modal window's loop runs inside the one below it: the window above everything else is
// the only one whose loop can end now.
void WindowCloser::closeInnermost() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal->isVisible())
            modal->close();
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow()) {
            widget->close();
            return;
        }
    }
}
