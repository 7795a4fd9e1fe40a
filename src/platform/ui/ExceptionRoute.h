#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace platform::ui {

// The application-wide handler of errors that escape an event handler.
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

void setExceptionHandler(ExceptionHandler handler);
// Restores the plain handler that shows the raw message in an error box.
void resetExceptionHandler();
// Hands an escaped error to the handler; a silent cancellation is dropped.
void handleException(QObject* sender, std::exception_ptr error);
// Text of an exception of any kind, for the plain handler and logs: a UserError's message as
// the user reads it.
QString errorText(const std::exception& error);

// Runs an event handler so that nothing it throws crosses Qt's event loop.
template <typename Handler> void guarded(QObject* sender, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        handleException(sender, std::current_exception());
    }
}

// QObject::connect through the route: the slot runs guarded with the sender as Sender.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Slot slot) {
    return QObject::connect(sender, signal, context, [sender, slot](auto&&... args) {
        guarded(sender, [&] { slot(args...); });
    });
}

} // namespace platform::ui
