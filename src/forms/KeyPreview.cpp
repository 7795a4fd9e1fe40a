#include "KeyPreview.h"

#include "platform/ui/ExceptionRoute.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace forms {

KeyPreview::KeyPreview(QWidget* owner, Handler onKey)
    : QObject(owner), window(owner), handler(std::move(onKey)) {
    qApp->installEventFilter(this);
}

// A key goes first to the focused control (or to the window when none has the focus) and then,
// when ignored, to its parents: only that first delivery is previewed.
bool KeyPreview::isForWindow(QObject* watched) const {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window)
        return false;
    const QWidget* focused = QApplication::focusWidget();
    return focused ? watched == focused : watched == window;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isForWindow(watched))
        return false;
    bool consumed = true;
    platform::ui::guarded(window,
                          [&] { consumed = handler(watched, static_cast<QKeyEvent*>(event)); });
    return consumed;
}

} // namespace forms
