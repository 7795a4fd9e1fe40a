#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace platform::ui {

namespace {
void poll(QPointer<QWidget> before, std::function<void(QWidget*)> action,
          std::shared_ptr<QElapsedTimer> clock, int timeoutMs) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before && modal->isVisible()) {
        action(modal);
        return;
    }
    if (clock->elapsed() > timeoutMs)
        return;
    QTimer::singleShot(10, [=] { poll(before, action, clock, timeoutMs); });
}
} // namespace

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QTimer::singleShot(0, [=] { poll(before, action, clock, timeoutMs); });
}

} // namespace platform::ui
