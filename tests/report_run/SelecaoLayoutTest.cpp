/*
 * Checks the pure choice of a report layout from the summary kind and the boxes, without a window
 * or database. Each row of the table is used twice, first as a summary and then with detail on, so
 * eight rows cover all sixteen combinations.
 */
#include "report/SelecaoLayout.h"

#include <gtest/gtest.h>
#include <string>

// Every combination of the summary kind and the three boxes; "Exibir Detalhes" wins over the
// other two.
TEST(SelecaoLayout, EveryCombinationChoosesItsLayoutAndToggles) {
    struct Caso {
        int opcao;
        bool segundo;
        bool materiais;
        const char* layout;
        int exibeSegundo;
        int exibeMaterial;
    };
    const Caso resumos[] = {
        {0, true, true, "ppReport_FOM", 1, 1}, {0, true, false, "ppReport_FO", 1, 0},
        {0, false, true, "ppReport_FM", 0, 1}, {0, false, false, "ppReport_F", 0, 0},
        {1, true, true, "ppReport_OFM", 1, 1}, {1, true, false, "ppReport_OF", 1, 0},
        {1, false, true, "ppReport_OM", 0, 1}, {1, false, false, "ppReport_O", 0, 0},
    };
    for (const Caso& c : resumos) {
        SCOPED_TRACE(c.layout);
        // The second argument is the detail flag; the other three come from the row.
        const SelecaoLayout resumo = SelecaoLayout::escolhe(c.opcao, false, c.segundo, c.materiais);
        // Compared as std::string so that the characters count and not the pointers.
        EXPECT_EQ(std::string(resumo.layout), c.layout);
        EXPECT_EQ(resumo.familiaPrimeiro, c.opcao == 0);
        EXPECT_FALSE(resumo.detalhe);
        EXPECT_EQ(resumo.exibeSegundo, c.exibeSegundo);
        EXPECT_EQ(resumo.exibeMaterial, c.exibeMaterial);
        EXPECT_EQ(resumo.tipo, 0);

        // With detail on, the layout depends on opcao alone and both toggles are forced to 1: the
        // row {1, false, false} gives ppReport_O as a summary, but ppReport_OAnalitico with 1 and
        // 1 here.
        const SelecaoLayout analitico =
            SelecaoLayout::escolhe(c.opcao, true, c.segundo, c.materiais);
        EXPECT_EQ(std::string(analitico.layout),
                  c.opcao == 0 ? "ppReport_FAnalitico" : "ppReport_OAnalitico");
        EXPECT_TRUE(analitico.detalhe);
        EXPECT_EQ(analitico.exibeSegundo, 1);
        EXPECT_EQ(analitico.exibeMaterial, 1);
        EXPECT_EQ(analitico.tipo, 1);
    }
}
