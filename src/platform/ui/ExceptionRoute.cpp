#include "ExceptionRoute.h"

#include "MessageBox.h"
#include "SilentAbort.h"
#include "platform/error/UserError.h"

namespace platform::ui {

namespace {
void showPlain(QObject*, const std::exception& error) {
    showMessage(MessageKind::Error, errorText(error));
}

ExceptionHandler& installed() {
    static ExceptionHandler handler = showPlain;
    return handler;
}
} // namespace

void setExceptionHandler(ExceptionHandler handler) {
    installed() = handler ? std::move(handler) : ExceptionHandler(showPlain);
}

void resetExceptionHandler() {
    installed() = showPlain;
}

QString errorText(const std::exception& error) {
    if (const auto* userError = dynamic_cast<const UserError*>(&error))
        return userError->message();
    return QString::fromUtf8(error.what());
}

void handleException(QObject* sender, std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        // A user's message, or one not meant for a user yet shown the same way rather than lost.
        installed()(sender, e);
    } catch (...) {
        installed()(sender, std::runtime_error("Erro desconhecido."));
    }
}

} // namespace platform::ui
