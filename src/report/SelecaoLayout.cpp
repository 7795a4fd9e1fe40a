#include "SelecaoLayout.h"

SelecaoLayout SelecaoLayout::escolhe(int opcao, bool detalhe, bool segundoNivel, bool materiais) {
    const bool familia = opcao == 0;
    if (detalhe)
        return familia
                   ? SelecaoLayout{"ppReport_FAnalitico", true, true, 1, 1, 1, "lblObjetoCusto9"}
                   : SelecaoLayout{"ppReport_OAnalitico", false, true, 1, 1, 1, "lblObjetoCusto10"};
    // Indexed by (second grouping shown, materials shown).
    static const SelecaoLayout porFamilia[2][2] = {
        {{"ppReport_F", true, false, 0, 0, 0, "LblObjetosCusto1"},
         {"ppReport_FM", true, false, 0, 1, 0, "lblObjetoCusto3"}},
        {{"ppReport_FO", true, false, 1, 0, 0, "LblObjetoCusto2"},
         {"ppReport_FOM", true, false, 1, 1, 0, "lblObjetoCusto4"}}};
    static const SelecaoLayout porObjeto[2][2] = {
        {{"ppReport_O", false, false, 0, 0, 0, "lblObjetoCusto6"},
         {"ppReport_OM", false, false, 0, 1, 0, "lblObjetoCusto8"}},
        {{"ppReport_OF", false, false, 1, 0, 0, "lblObjetoCusto7"},
         {"ppReport_OFM", false, false, 1, 1, 0, "lblObjetoCusto5"}}};
    return (familia ? porFamilia : porObjeto)[segundoNivel ? 1 : 0][materiais ? 1 : 0];
}
