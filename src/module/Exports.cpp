// The module's three entry points. Nothing else is exported (see exports.map).

#include "ModuleApplication.h"
#include "ReportLauncher.h"
#include "SessionBinding.h"
#include "korva/consumo.h"
#include "platform/ui/ExceptionRoute.h"

namespace {
// Runs at library load and unload.
struct LibraryLifetime {
    LibraryLifetime() { ModuleApplication::load(); }
    ~LibraryLifetime() { ModuleApplication::unload(); }
} lifetime;

// An error must not unwind into a host that may not be C++: it goes to the module's handler.
template <typename Step> void atBoundary(Step&& step) {
    if (ModuleApplication::refusedWithoutDisplay())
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
    atBoundary([handle] { BindToHostSession(handle); });
}

__attribute__((visibility("default"))) void Ex_F_RConsumoObjetoCusto(void*, unsigned char mode) {
    atBoundary([mode] { ShowConsumoObjetoCusto(mode != 0); });
}

__attribute__((visibility("default"))) void LibExit() {
    atBoundary([] { ModuleApplication::releaseShared(); });
}
}
