#include "RoutineRegistry.h"

#include <algorithm>

namespace server::dialect {

const std::vector<std::string>& routineNames() {
    static const std::vector<std::string> names = {
        "KORVA.PKG_KORVA.GET_EMPRESA",
        "KORVA.PKG_KORVA.SET_EMPRESA",
        "KORVA.SET_NLS_PARAMETERS",
        "KORVA.PKG_ERRO.MENSAGEM_ERRO",
        "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
        "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
        "KORVA.PERMISSAO_EMPRESA",
        "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA",
        "KORVA_MAT.CUSTO_MEDIO",
    };
    return names;
}

bool isRoutine(std::string_view upperQualifiedName) {
    const auto& names = routineNames();
    return std::find(names.begin(), names.end(), upperQualifiedName) != names.end();
}

} // namespace server::dialect
