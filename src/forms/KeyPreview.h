#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace forms {

// Key preview: a window sees each key pressed in its controls before the control does. The
// handler gets the control the key is meant for and returns true when it consumed the key.
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QObject* sender, QKeyEvent* key)>;

    KeyPreview(QWidget* owner, Handler onKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isForWindow(QObject* watched) const;

    QWidget* window;
    Handler handler;
};

} // namespace forms
