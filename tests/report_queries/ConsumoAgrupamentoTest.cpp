// How the toggles TIPO, EXIBE_OBJETO, EXIBE_FAMILIA and EXIBE_MATERIAL merge rows.
#include "ConsumoFixture.h"
#include "report/sql/ConsumoSql.h"

namespace {

const Linha* procura(const std::vector<Linha>& linhas, const QString& coluna, const QString& valor,
                     double dataEntrada) {
    for (const Linha& linha : linhas)
        if (linha.value(coluna).toString() == valor &&
            std::abs(linha.value("DATA_ENTRADA").toDouble() - dataEntrada) < 1e-6)
            return &linha;
    return nullptr;
}

} // namespace

TEST_F(ConsumoFixture, AlternativasJuntamLinhas) {
    // Counts worked out from the 16 movements; merged documents merge their entry dates too,
    // and R11 with its return D4 make a group of quantity 0 that keeps its value.
    struct Caso {
        bool porObjeto;
        double tipo;
        double exibeSegundo; // EXIBE_OBJETO or EXIBE_FAMILIA
        double exibeMaterial;
        size_t linhas;
    };
    const Caso casos[] = {
        {false, 1, 1, 1, 16}, {false, 0, 1, 1, 9},  {false, 0, 0, 1, 6}, {false, 0, 0, 0, 3},
        {false, 0, 1, 0, 6},  {false, 1, 0, 0, 13}, {true, 1, 1, 1, 16}, {true, 0, 0, 0, 4},
        {true, 0, 1, 0, 6},   {true, 0, 0, 1, 9},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << (caso.porObjeto ? "objeto" : "família") << " tipo " << caso.tipo
                     << " segundo " << caso.exibeSegundo << " material " << caso.exibeMaterial);
        const QString segundo = caso.porObjeto ? "EXIBE_FAMILIA" : "EXIBE_OBJETO";
        const auto linhas =
            abre(caso.porObjeto ? ConsumoSql::relatorioObjetoCusto() : ConsumoSql::relatorio(),
                 {{"TIPO", caso.tipo},
                  {segundo, caso.exibeSegundo},
                  {"EXIBE_MATERIAL", caso.exibeMaterial}});
        EXPECT_EQ(linhas.size(), caso.linhas);
        for (const Linha& linha : linhas) {
            EXPECT_TRUE(linha.value("QUANTIDADE").toDouble() != 0 ||
                        linha.value("VALOR").toDouble() != 0);
            EXPECT_EQ(linha.value("TIPO").isNullOrEmpty(), caso.tipo == 0);
            if (caso.tipo == 0) {
                EXPECT_TRUE(linha.value("DATA_ENTRADA").isNullOrEmpty());
            }
            EXPECT_EQ(linha.value("DESC_MATERIAL").isNullOrEmpty(), caso.exibeMaterial == 0);
            EXPECT_EQ(linha.value("CODIGO_MATERIAL").isNullOrEmpty(), caso.exibeMaterial == 0);
            if (caso.porObjeto)
                EXPECT_EQ(linha.value("CODIGO_FAMILIA").isNullOrEmpty(), caso.exibeSegundo == 0);
            else
                EXPECT_EQ(linha.value("DESC_OBJETO_CUSTO").isNullOrEmpty(), caso.exibeSegundo == 0);
        }
    }
}

TEST_F(ConsumoFixture, MediaArredondadaSomenteNoResumoPorFamilia) {
    // Family 1, every date: R1, R2, R4, R10 (twice), R11, RP1, RP2, RP3, D1, D2, D3, D4 and N3
    // on two cost objects: -63.25 units worth -69.58, so 1.10008... rounded to 1.100.
    const auto familia =
        abre(ConsumoSql::relatorio(), {{"EXIBE_OBJETO", 0.0}, {"EXIBE_MATERIAL", 0.0}});
    const Linha* linha = procura(familia, "CODIGO_FAMILIA", "1", 0);
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->value("DESC_FAMILIA").toString(), "1 - Ferragens");
    EXPECT_NEAR(linha->value("QUANTIDADE").toDouble(), -63.25, 1e-9);
    EXPECT_NEAR(linha->value("VALOR").toDouble(), -69.58, 1e-9);
    EXPECT_NEAR(linha->value("VALOR_UNITARIO_MEDIO").toDouble(), 1.100, 1e-12);

    // Cost object 2: R1, R2, D1, D2, D3, N3 (8 x 2.50), the service N5 (150.00) and N7 at its
    // company's price (2 x 4.00): -85 units worth 18.92.
    const auto objeto =
        abre(ConsumoSql::relatorioObjetoCusto(), {{"EXIBE_FAMILIA", 0.0}, {"EXIBE_MATERIAL", 0.0}});
    linha = procura(objeto, "CODIGO_OBJETO_CUSTO", "2", 0);
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->value("DESC_OBJETO_CUSTO").toString(), "2 - Linha 1");
    EXPECT_NEAR(linha->value("QUANTIDADE").toDouble(), -85, 1e-9);
    EXPECT_NEAR(linha->value("VALOR").toDouble(), 18.92, 1e-9);
    EXPECT_NEAR(linha->value("VALOR_UNITARIO_MEDIO").toDouble(), 18.92 / -85, 1e-9);
}

// R11 (5 x 2.00) and its return D4 (valued at 0: no average cost) cancel out in quantity: the
// group keeps its 10.00 with no unit value; with documents apart each keeps its own line.
TEST_F(ConsumoFixture, GrupoDeQuantidadeZeroMantemSeuValor) {
    const auto materiais = abre(ConsumoSql::relatorio(), {{"EXIBE_OBJETO", 0.0}});
    const Linha* linha = procura(materiais, "CODIGO_MATERIAL", "106", 0);
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->value("QUANTIDADE").toDouble(), 0);
    EXPECT_NEAR(linha->value("VALOR").toDouble(), 10.00, 1e-9);
    EXPECT_TRUE(linha->value("VALOR_UNITARIO_MEDIO").isNullOrEmpty());

    const auto documentos = abre(ConsumoSql::relatorioDetalhe(), {{"TIPO", 1.0}});
    EXPECT_EQ(std::count_if(
                  documentos.begin(), documentos.end(),
                  [](const Linha& l) { return l.value("CODIGO_MATERIAL").toString() == "106"; }),
              2);
}

// Two requisitions of 0.1 and 0.2 and a return of 0.3 of one material for one cost object add
// up to exactly 0, as Oracle adds them: the group has no quantity and no unit value.
TEST_F(ConsumoFixture, QuantidadesQueSeAnulamEmDecimaisSomamZero) {
    const auto antes = abre(ConsumoSql::relatorio());
    char* erro = nullptr;
    ASSERT_EQ(sqlite3_exec(handle, R"(
INSERT INTO KORVA_MAT.REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_TIPO_MOVIMENTACAO,
                                 DOCUMENTO, SOLICITANTE, USUARIO_CRIACAO) VALUES
  (2025, 12, 1, 'REQ-12', 'JOAO', NULL), (2025, 13, 1, 'REQ-13', 'JOAO', NULL);
INSERT INTO KORVA_MAT.ITEM_REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, SEQUENCIAL_ITEM,
  CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, SEQUENCIAL_MATERIAL,
  QUANTIDADE_RETIRADA, VALOR_UNITARIO, DATA_ATENDIMENTO) VALUES
  (2025, 12, 1, 107, 10, 3, NULL, NULL, 0.1, 2.00, 45705),
  (2025, 13, 1, 107, 10, 3, NULL, NULL, 0.2, 2.00, 45705);
INSERT INTO KORVA_MAT.DEVOLUCAO(ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, CODIGO_ALMOXARIFADO, DATA)
  VALUES (2025, 5, 10, 45706);
INSERT INTO KORVA_MAT.ITEM_DEVOLUCAO VALUES (2025, 5, 1, 107, 3, NULL, NULL, 0.3);
)",
                           nullptr, nullptr, &erro),
              SQLITE_OK)
        << erro;
    const auto depois = abre(ConsumoSql::relatorio());
    EXPECT_EQ(quantidadeTotal(depois), quantidadeTotal(antes));
    int grupos = 0;
    for (const Linha& linha : depois) {
        if (linha.value("CODIGO_MATERIAL").toString() != "107" ||
            !linha.value("DESC_OBJETO_CUSTO").toString().startsWith("3 - "))
            continue;
        ++grupos;
        EXPECT_EQ(linha.value("QUANTIDADE").toDouble(), 0.0);
        EXPECT_TRUE(linha.value("VALOR_UNITARIO_MEDIO").isNullOrEmpty());
    }
    EXPECT_EQ(grupos, 1);
}
