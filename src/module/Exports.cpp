// The module's three entry points. Nothing else is exported (see exports.map).

#include "ModuleApplication.h"
#include "ReportLauncher.h"
#include "SessionBinding.h"
#include "korva/consumo.h"
#include "platform/ui/ExceptionRoute.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>
#include <stdexcept>

namespace {
// Runs at library load and unload.
struct LibraryLifetime {
    LibraryLifetime() { ModuleApplication::load(); }
    ~LibraryLifetime() { ModuleApplication::unload(); }
} lifetime;

// Windows and the data module belong to the host's GUI thread: a call from any other thread is
// refused, logged at once and shown by the GUI thread when its event loop runs.
bool onGuiThread(const char* exported) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->thread() == QThread::currentThread())
        return true;
    const QString message =
        QStringLiteral("%1 foi chamada de uma thread que não é a da interface do programa "
                       "principal, e a chamada foi recusada: chame as funções do módulo na "
                       "thread em que o programa criou suas janelas.")
            .arg(QLatin1String(exported));
    qCritical().noquote() << message;
    QMetaObject::invokeMethod(
        application,
        [message] {
            platform::ui::handleException(
                nullptr, std::make_exception_ptr(std::runtime_error(message.toStdString())));
        },
        Qt::QueuedConnection);
    return false;
}

// An error must not unwind into a host that may not be C++: it goes to the module's handler.
template <typename Step> void atBoundary(const char* exported, Step&& step) {
    if (!onGuiThread(exported) || ModuleApplication::refusedWithoutDisplay())
        return;
    try {
        step();
    } catch (...) {
        platform::ui::handleException(nullptr, std::current_exception());
    }
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSync(void*, void* handle, void*) {
    atBoundary("DBSync", [handle] { BindToHostSession(handle); });
}

__attribute__((visibility("default"))) void Ex_F_RConsumoObjetoCusto(void*, unsigned char mode) {
    atBoundary("Ex_F_RConsumoObjetoCusto", [mode] { ShowConsumoObjetoCusto(mode != 0); });
}

__attribute__((visibility("default"))) void LibExit() {
    atBoundary("LibExit", [] { ModuleApplication::releaseShared(); });
}
}
