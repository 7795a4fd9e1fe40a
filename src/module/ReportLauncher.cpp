#include "ReportLauncher.h"

#include "ModuleApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalWindow.h"
#include "report/U_RConsumoObjetoCusto.h"
#include "routines/DatabaseRoutines.h"

#include <memory>

namespace {
constexpr double kMaxClockDifference = 0.125;

bool clocksAgree(double server, double local) {
    return !(server - kMaxClockDifference > local || server + kMaxClockDifference < local);
}
} // namespace

void ShowConsumoObjetoCusto(bool modal) {
    ModuleApplication::checkNotReleased();
    auto* window = new TF_RConsumoObjetoCusto(ModuleApplication::instance());
    if (!modal) {
        window->show();
        return;
    }
    std::unique_ptr<TF_RConsumoObjetoCusto> owned(window);
    if (!clocksAgree(DataHoraServidor(), platform::db::now())) {
        platform::ui::showMessage(
            platform::ui::MessageKind::Warning,
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    platform::ui::showModal(window);
}
