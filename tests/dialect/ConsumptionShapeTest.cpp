#include "DialectFixture.h"

namespace {

// The consumption statements' shape on a small fixture: branches with outer-joined ledger
// entries, the cost-object scope walking the tree, access through the user's links, DECODE
// toggles, aggregation, cancelled groups and Oracle's NULL order, all at once.
//
// Cost objects 1 'Raiz' > 2 'Filho'; 3 'Outro' belongs to another user; 2 is linked to ANA twice.
// Requisitions: 4 of material 5 on object 2 with a ledger price of 2.5; 3 on object 1 without
// ledger entry, at the item's 1.675 (3 x 1.675 = 5.025, rounded as a decimal to 5.03); 1 on
// object 3. Returns: 1 on object 2 (ledger 2.5); 3 on object 1 without ledger entry (valued 0).
class ConsumptionShape : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        sqlite("CREATE TABLE KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO NUMBER, DESCRICAO TEXT, "
               "CODIGO_OBJETO_CUSTO_PAI NUMBER);"
               "INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (1, 'Raiz', NULL), (2, 'Filho', 1), "
               "(3, 'Outro', NULL);"
               "CREATE TABLE KORVA_RH.FUNCIONARIO(CODIGO_FUNCIONARIO NUMBER, USERNAME TEXT);"
               "INSERT INTO KORVA_RH.FUNCIONARIO VALUES (10, 'ANA'), (11, 'BIA');"
               "CREATE TABLE KORVA_GER.OBJETO_CUSTO_FUNCIONARIO(CODIGO_OBJETO_CUSTO NUMBER, "
               "CODIGO_FUNCIONARIO NUMBER);"
               "INSERT INTO KORVA_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (1, 10), (2, 10), (2, 10), "
               "(3, 11);"
               "CREATE TABLE KORVA.CLAUSULA_IN(CHAVE NUMBER, NUMERO NUMBER);"
               "INSERT INTO KORVA.CLAUSULA_IN VALUES (1, 1);"
               "CREATE TABLE KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE(SEQUENCIAL_MATERIAL NUMBER, "
               "VALOR_UNITARIO NUMBER);"
               "INSERT INTO KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE VALUES (100, 2.5);"
               "CREATE TABLE KORVA_MAT.ITEM_REQUISICAO(SEQUENCIAL_MATERIAL NUMBER, "
               "CODIGO_MATERIAL NUMBER, CODIGO_OBJETO_CUSTO NUMBER, QUANTIDADE_RETIRADA NUMBER, "
               "VALOR_UNITARIO NUMBER);"
               "INSERT INTO KORVA_MAT.ITEM_REQUISICAO VALUES (100, 5, 2, 4, 9), "
               "(200, 5, 1, 3, 1.675), (300, 6, 3, 1, 1);"
               "CREATE TABLE KORVA_MAT.ITEM_DEVOLUCAO(SEQUENCIAL_MATERIAL NUMBER, "
               "CODIGO_MATERIAL NUMBER, CODIGO_OBJETO_CUSTO NUMBER, QUANTIDADE_DEVOLVIDA NUMBER);"
               "INSERT INTO KORVA_MAT.ITEM_DEVOLUCAO VALUES (100, 5, 2, 1), (400, 5, 1, 3)");
    }

    static std::string branch(const char* tipo, const char* items, const char* quantity,
                              const char* value) {
        return std::string("SELECT '") + tipo +
               "' TIPO, OB.CODIGO_OBJETO_CUSTO || ' - ' || OB.DESCRICAO DESC_OBJETO_CUSTO, "
               "I.CODIGO_MATERIAL CODIGO_MATERIAL, " +
               quantity + " QUANTIDADE, " + value + " VALOR FROM " + items +
               " I, KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C, KORVA_GER.OBJETO_CUSTO OB, "
               "KORVA_GER.OBJETO_CUSTO_FUNCIONARIO CFUN, KORVA_RH.FUNCIONARIO FUN "
               "WHERE C.SEQUENCIAL_MATERIAL(+) = I.SEQUENCIAL_MATERIAL "
               "AND OB.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO "
               "AND OB.CODIGO_OBJETO_CUSTO = CFUN.CODIGO_OBJETO_CUSTO "
               "AND FUN.CODIGO_FUNCIONARIO = CFUN.CODIGO_FUNCIONARIO "
               "AND FUN.USERNAME = TRIM(USER) "
               "AND ((:TODOS_OBJ_CUSTO = 0 AND I.CODIGO_OBJETO_CUSTO IN ("
               "SELECT OB.CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO OB "
               "WHERE OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE "
               "CHAVE = 1) AND :INCLUIR_FILHOS = 'N' "
               "UNION ALL "
               "SELECT OB.CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO OB "
               "WHERE :INCLUIR_FILHOS = 'S' "
               "START WITH OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN "
               "WHERE CHAVE = 1) "
               "CONNECT BY PRIOR OB.CODIGO_OBJETO_CUSTO = OB.CODIGO_OBJETO_CUSTO_PAI)) "
               "OR (:TODOS_OBJ_CUSTO = 1))\n";
    }

    Rows consumption(int tipo, const char* incluirFilhos) {
        const std::string sql =
            "SELECT /*PRG# 7823*/ W.*\n"
            "  FROM (SELECT Z.TIPO, Z.DESC_OBJETO_CUSTO, Z.CODIGO_MATERIAL,\n"
            "               SUM(Z.QUANTIDADE) QUANTIDADE, SUM(Z.VALOR) VALOR,\n"
            "               ROUND(SUM(Z.VALOR) / SUM(Z.QUANTIDADE), 3) VALOR_UNITARIO_MEDIO,\n"
            "               DECODE(Z.TIPO, 'R', 'REQUISIÇÃO', 'D', 'DEVOLUÇÃO', NULL) DESC_TIPO\n"
            "          FROM (SELECT DECODE(:TIPO, 0, NULL, REL.TIPO) TIPO, "
            "REL.DESC_OBJETO_CUSTO, REL.CODIGO_MATERIAL, REL.QUANTIDADE, REL.VALOR\n"
            "                  FROM (\n"
            "-- REQUISIÇÕES DE MATERIAIS\n" +
            branch("R", "KORVA_MAT.ITEM_REQUISICAO", "I.QUANTIDADE_RETIRADA",
                   "ROUND(I.QUANTIDADE_RETIRADA * NVL(C.VALOR_UNITARIO, I.VALOR_UNITARIO), 2)") +
            "UNION ALL\n-- DEVOLUÇÕES\n" +
            branch("D", "KORVA_MAT.ITEM_DEVOLUCAO", "I.QUANTIDADE_DEVOLVIDA * -1",
                   "ROUND(I.QUANTIDADE_DEVOLVIDA * NVL(C.VALOR_UNITARIO, 0), 2) * -1") +
            "                       ) REL\n"
            "               ) Z\n"
            "         GROUP BY Z.TIPO, Z.DESC_OBJETO_CUSTO, Z.CODIGO_MATERIAL) W\n"
            " WHERE W.QUANTIDADE <> 0\n"
            " ORDER BY W.DESC_OBJETO_CUSTO, W.TIPO, W.CODIGO_MATERIAL";
        return rows(sql,
                    {{"tipo", tipo}, {"todos_obj_custo", 0}, {"incluir_filhos", incluirFilhos}});
    }
};

TEST_F(ConsumptionShape, ValuesGroupsAndOrdersLikeTheServer) {
    EXPECT_EQ(consumption(1, "S"), Rows({{"D", "1 - Raiz", "5", "-3", "0", "0", "DEVOLUÇÃO"},
                                         {"R", "1 - Raiz", "5", "3", "5.03", "1.677", "REQUISIÇÃO"},
                                         {"D", "2 - Filho", "5", "-2", "-5", "2.5", "DEVOLUÇÃO"},
                                         {"R", "2 - Filho", "5", "8", "20", "2.5", "REQUISIÇÃO"}}));
    // Documents merged: the object 1 requisition and return cancel out and are dropped.
    EXPECT_EQ(consumption(0, "S"), Rows({{"NULL", "2 - Filho", "5", "6", "15", "2.5", "NULL"}}));
    // Without children only the staged object 1 remains.
    EXPECT_EQ(consumption(1, "N"),
              Rows({{"D", "1 - Raiz", "5", "-3", "0", "0", "DEVOLUÇÃO"},
                    {"R", "1 - Raiz", "5", "3", "5.03", "1.677", "REQUISIÇÃO"}}));
}

} // namespace
