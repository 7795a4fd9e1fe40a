#include "UnitLoader.h"

#include <QtDebug>

namespace platform::ui {

namespace {
bool& state() {
    static bool initialized = false;
    return initialized;
}
} // namespace

void UnitLoader::initialize() {
    state() = true;
}
void UnitLoader::finalize() {
    state() = false;
}
bool UnitLoader::initialized() {
    return state();
}

void UnitLoader::checkFinalized() {
    if (state())
        qCritical("Pacote de componentes não finalizado: LibExit não foi chamado antes de "
                  "descarregar o módulo.");
}

} // namespace platform::ui
