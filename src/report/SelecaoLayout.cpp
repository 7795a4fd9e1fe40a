#include "SelecaoLayout.h"

SelecaoLayout SelecaoLayout::escolhe(int opcao, bool detalhe, bool segundoNivel, bool materiais) {
    const bool familia = opcao == 0;
    if (detalhe)
        return familia ? SelecaoLayout{"ppReport_FAnalitico", true, true, 1, 1, 1}
                       : SelecaoLayout{"ppReport_OAnalitico", false, true, 1, 1, 1};
    // Indexed by (second grouping shown, materials shown).
    static const SelecaoLayout porFamilia[2][2] = {
        {{"ppReport_F", true, false, 0, 0, 0}, {"ppReport_FM", true, false, 0, 1, 0}},
        {{"ppReport_FO", true, false, 1, 0, 0}, {"ppReport_FOM", true, false, 1, 1, 0}}};
    static const SelecaoLayout porObjeto[2][2] = {
        {{"ppReport_O", false, false, 0, 0, 0}, {"ppReport_OM", false, false, 0, 1, 0}},
        {{"ppReport_OF", false, false, 1, 0, 0}, {"ppReport_OFM", false, false, 1, 1, 0}}};
    return (familia ? porFamilia : porObjeto)[segundoNivel ? 1 : 0][materiais ? 1 : 0];
}
