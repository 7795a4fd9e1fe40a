// A test-server library of the same version from another build: what a stale demo package
// beside a newer module looks like to the module.

#include "korva/Version.h"

#include <cstddef>

extern "C" {
__attribute__((visibility("default"))) const char* korva_servidor_teste_versao() {
    return KORVA_VERSION;
}

__attribute__((visibility("default"))) const char* korva_servidor_teste_identidade() {
    return "outra-compilacao";
}

__attribute__((visibility("default"))) void* korva_servidor_teste_driver() {
    return nullptr;
}
}
