#include "SelecaoLayout.h"

namespace {

SelecaoLayout resumo(const char* layout, bool familiaPrimeiro, int exibeSegundo,
                     int exibeMaterial) {
    return {.layout = layout,
            .familiaPrimeiro = familiaPrimeiro,
            .detalhe = false,
            .exibeSegundo = exibeSegundo,
            .exibeMaterial = exibeMaterial,
            .tipo = 0};
}

SelecaoLayout analitico(const char* layout, bool familiaPrimeiro) {
    return {.layout = layout,
            .familiaPrimeiro = familiaPrimeiro,
            .detalhe = true,
            .exibeSegundo = 1,
            .exibeMaterial = 1,
            .tipo = 1};
}

} // namespace

SelecaoLayout SelecaoLayout::escolhe(int opcao, bool detalhe, bool segundoNivel, bool materiais) {
    const bool familia = opcao == 0;
    if (detalhe)
        return familia ? analitico("ppReport_FAnalitico", true)
                       : analitico("ppReport_OAnalitico", false);
    // Indexed by (second grouping shown, materials shown).
    static const SelecaoLayout porFamilia[2][2] = {
        {resumo("ppReport_F", true, 0, 0), resumo("ppReport_FM", true, 0, 1)},
        {resumo("ppReport_FO", true, 1, 0), resumo("ppReport_FOM", true, 1, 1)}};
    static const SelecaoLayout porObjeto[2][2] = {
        {resumo("ppReport_O", false, 0, 0), resumo("ppReport_OM", false, 0, 1)},
        {resumo("ppReport_OF", false, 1, 0), resumo("ppReport_OFM", false, 1, 1)}};
    return (familia ? porFamilia : porObjeto)[segundoNivel ? 1 : 0][materiais ? 1 : 0];
}
