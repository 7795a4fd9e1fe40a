#pragma once

#include <QObject>

class QWidget;

namespace platform::ui {

// Shift+F10 opens the context menu of the control with the focus, as the Menu key does: on
// keyboards without a Menu key it is the only way to the menus. Only for the windows under
// owner, so that a Qt host's own windows keep their keys.
class ContextMenuKey : public QObject {
public:
    static void install(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ContextMenuKey(QWidget* owner);
    bool owns(const QObject* object) const;

    QWidget* m_owner;
};

} // namespace platform::ui
