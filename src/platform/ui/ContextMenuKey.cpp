#include "ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform::ui {

ContextMenuKey::ContextMenuKey(QWidget* owner) : QObject(owner), m_owner(owner) {
    qApp->installEventFilter(this);
}

void ContextMenuKey::install(QWidget* owner) {
    if (qApp && !owner->findChild<ContextMenuKey*>(QString(), Qt::FindDirectChildrenOnly))
        new ContextMenuKey(owner);
}

bool ContextMenuKey::owns(const QObject* object) const {
    for (; object; object = object->parent())
        if (object == m_owner)
            return true;
    return false;
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus != watched || !owns(focus))
        return false;
    // Where the Menu key would open it: at the text cursor of an edit, else the control's middle.
    const QRect micro = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = micro.isValid() ? micro.center() : focus->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at),
                           key->modifiers());
    QApplication::sendEvent(focus, &menu);
    return true;
}

} // namespace platform::ui
