#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>

namespace platform::ui {

namespace {
// Bumped by cancelPendingModals: a wait started under an older generation ends unheard.
std::atomic<unsigned> generation{0};

void poll(QPointer<QWidget> before, std::function<void(QWidget*)> action,
          std::shared_ptr<QElapsedTimer> clock, int timeoutMs, unsigned started) {
    if (started != generation.load())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before && modal->isVisible()) {
        action(modal);
        return;
    }
    if (clock->elapsed() > timeoutMs)
        return;
    QTimer::singleShot(10, [=] { poll(before, action, clock, timeoutMs, started); });
}
} // namespace

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> before = QApplication::activeModalWidget();
    const unsigned started = generation.load();
    QTimer::singleShot(0, [=] { poll(before, action, clock, timeoutMs, started); });
}

void cancelPendingModals() {
    ++generation;
}

} // namespace platform::ui
