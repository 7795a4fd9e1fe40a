#include "report/FiltroPesquisas.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(FiltroPesquisasTexto, CodesEnterTheStatementsAsWholeNumbers) {
    struct Case {
        double codigo;
        const char* texto;
    };
    const Case cases[] = {{0, "0"},
                          {-0.4, "0"},
                          {12, "12"},
                          {12.6, "13"},
                          {-7, "-7"},
                          {1234567, "1234567"},
                          {1e17, "100000000000000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(FiltroPesquisas::inteiro(c.codigo), c.texto) << c.codigo;
}

TEST(FiltroPesquisasTexto, StatementsOfTheLookups) {
    const QString todos =
        " UNION ALL SELECT 0 \"Código\", '<Todos>' \"Descrição\" FROM dual ORDER BY 1";
    EXPECT_EQ(FiltroPesquisas::familia(),
              "SELECT /*PRG# 7823*/ codigo_familia \"Código\", nome \"Descrição\" FROM "
              "korva_mat.familia" +
                  todos);
    EXPECT_EQ(FiltroPesquisas::grupo(0),
              "SELECT /*PRG# 7823*/ codigo_grupo \"Código\", nome \"Descrição\" FROM "
              "korva_mat.grupo WHERE codigo_familia = 0" +
                  todos);
    EXPECT_EQ(FiltroPesquisas::grupo(3),
              "SELECT /*PRG# 7823*/ codigo_grupo \"Código\", nome \"Descrição\" FROM "
              "korva_mat.grupo WHERE codigo_familia = 3" +
                  todos);

    const QString material = "SELECT /*PRG#7823*/ CODIGO_MATERIAL \"Código\", NOME \"Material\" "
                             "FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL > 0";
    EXPECT_EQ(FiltroPesquisas::material(0, 0), material + " ORDER BY NOME");
    EXPECT_EQ(FiltroPesquisas::material(4, 0), material + " AND CODIGO_FAMILIA = 4 ORDER BY NOME");
    EXPECT_EQ(FiltroPesquisas::material(0, 5), material + " AND CODIGO_GRUPO = 5 ORDER BY NOME");
    EXPECT_EQ(FiltroPesquisas::material(4, 5),
              material + " AND CODIGO_FAMILIA = 4 AND CODIGO_GRUPO = 5 ORDER BY NOME");

    const QString almoxarifado =
        "SELECT /*PRG# 7823*/ CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\", ATIVO FROM "
        "KORVA_MAT.ALMOXARIFADO WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1";
    EXPECT_EQ(FiltroPesquisas::almoxarifado(0), almoxarifado + " ORDER BY NOME");
    EXPECT_EQ(FiltroPesquisas::almoxarifado(2),
              almoxarifado + " AND CODIGO_EMPRESA = 2 ORDER BY NOME");

    EXPECT_EQ(FiltroPesquisas::objetoCusto(),
              "select /*PRG# 7823*/ t.codigo_objeto_custo \"Código\", t.descricao \"Descrição\" "
              "from korva_ger.objeto_custo t, korva_ger.objeto_custo_funcionario x, "
              "korva_rh.funcionario f where t.codigo_objeto_custo = x.codigo_objeto_custo and "
              "x.codigo_funcionario = f.codigo_funcionario and f.username = TRIM(USER)");

    EXPECT_EQ(FiltroPesquisas::condicaoGrupo(0), "codigo_familia = 0");
    EXPECT_EQ(FiltroPesquisas::condicaoAlmoxarifado(0),
              "KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ");
    EXPECT_EQ(FiltroPesquisas::condicaoAlmoxarifado(7),
              "KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 AND CODIGO_EMPRESA = 7");
}

TEST(FiltroPesquisasTexto, WarehouseCodeReturnedAsTextIsReadAsANumber) {
    EXPECT_EQ(FiltroPesquisas::codigoDoTexto("12"), 12);
    EXPECT_EQ(FiltroPesquisas::codigoDoTexto(" 7 "), 7);
    for (const char* texto : {"", "Central", "12a"}) {
        try {
            FiltroPesquisas::codigoDoTexto(texto);
            ADD_FAILURE() << texto;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("\"%1\" não é um número válido.").arg(texto));
        }
    }
}
