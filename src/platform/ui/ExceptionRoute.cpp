#include "ExceptionRoute.h"

#include "MessageBox.h"
#include "SilentAbort.h"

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
    return QString::fromUtf8(error.what());
}

void handleException(QObject* sender, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        installed()(sender, e);
    } catch (...) {
        installed()(sender, std::runtime_error("Erro desconhecido."));
    }
}

} // namespace platform::ui
