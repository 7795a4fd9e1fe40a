#include "TemPermissao.h"

bool TemPermissao(const QString&, const QString&) {
    return true;
}
