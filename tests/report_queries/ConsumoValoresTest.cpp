// Valuation, documents and dates of each movement kind, row by row.
#include "ConsumoFixture.h"
#include "report/sql/ConsumoSql.h"

using platform::db::Variant;

namespace {

// One movement of the fixture as the detailed statements report it (0 stands for NULL in the
// numeric columns, nullptr in the texts).
struct Movimento {
    char id;
    const char* tipo;
    const char* documento;
    const char* usuario;
    qint64 objeto;
    qint64 empenho;
    qint64 material;
    double quantidade;
    double valor;
    double dataEntrada;
};

// Values at average cost; every figure worked out by hand from the fixture.
const Movimento kMovimentos[] = {
    // R11 and its return D4 (no ledger entry, material never received: 0).
    {'e', "R", "REQ-11", "JOAO", 1, 0, 106, 5, 10.00, 0},
    {'l', "D", nullptr, nullptr, 1, 0, 106, -5, 0, 0},
    // R4 at 23:59:51 of the last day (R5 a second later is out).
    {'c', "R", "REQ-4", "JOAO", 1, 0, 101, 1, 1.00, 0},
    // N3 applied whole to two cost objects at the last receiving price 2.50.
    {'m', "A", "5001", "COMPRAS", 2, 901, 101, 8, 20.00, 45706},
    {'n', "A", "5001", "COMPRAS", 3, 0, 101, 8, 20.00, 45706},
    // D1 at its ledger value 1.50.
    {'i', "D", "DEV-1", "JOAO", 2, 900, 101, -2, -3.00, 45704.2},
    // D3 at the average cost (10 x 1 + 20 x 2.001) / 30 rounded to 1.667.
    {'k', "D", nullptr, nullptr, 2, 0, 101, -100, -166.70, 0},
    // D2: no ledger entry and no average cost.
    {'j', "D", nullptr, nullptr, 2, 0, 105, -3, 0, 0},
    // R1: the ledger's document and value, 5 x 0.123 = 0.615 rounded half up.
    {'a', "R", "CCE-1", "JOAO", 2, 900, 101, 5, 0.62, 45702.6},
    // R2: no ledger entry, the creator as user, the item's value.
    {'b', "R", "REQ-2", "MARIA", 2, 0, 101, 4, 10.00, 0},
    // RP1 in kg counts its weight at the ledger value; RP2 in Kg too; RP3 in UN its quantity.
    {'f', "R", "CCE-2", "PEDRO", 3, 0, 102, 7.5, 22.50, 45703.1},
    {'g', "R", "RP-2", "PEDRO", 3, 0, 102, 1.25, 5.00, 0},
    {'h', "R", "RP-3", "PEDRO", 3, 0, 101, 3, 6.00, 0},
    // R10 counted once per link of cost object 5 to the user.
    {'d', "R", "REQ-10", "JOAO", 5, 0, 101, 4, 5.00, 0},
    // N5 a service; N7 at the last price of 104 over every company (N8, 9.00).
    {'o', "A", "5003", "COMPRAS", 2, 0, 201, 1, 150.00, 45706},
    {'p', "A", "5005", "COMPRAS", 2, 901, 104, 2, 18.00, 45708},
};

const Movimento& movimento(char id) {
    for (const Movimento& m : kMovimentos)
        if (m.id == id)
            return m;
    throw std::logic_error("movimento desconhecido");
}

QString texto(const char* valor) {
    return valor ? QString::fromUtf8(valor) : QString();
}

void confere(const Linha& linha, const Movimento& m) {
    SCOPED_TRACE(std::string("movimento ") + m.id);
    const auto nulo = [&](const char* coluna) { return linha.value(coluna).isNullOrEmpty(); };
    EXPECT_EQ(linha.value("TIPO").toString(), texto(m.tipo));
    EXPECT_EQ(linha.value("DOCUMENTO").toString(), texto(m.documento));
    EXPECT_EQ(linha.value("USUARIO").toString(), texto(m.usuario));
    EXPECT_EQ(linha.value("DESC_OBJETO_CUSTO").toString().section(" - ", 0, 0).toLongLong(),
              m.objeto);
    EXPECT_EQ(nulo("CODIGO_EMPENHO") ? 0 : linha.value("CODIGO_EMPENHO").toInt64(), m.empenho);
    EXPECT_EQ(linha.value("CODIGO_MATERIAL").toInt64(), m.material);
    EXPECT_NEAR(linha.value("QUANTIDADE").toDouble(), m.quantidade, 1e-9);
    EXPECT_NEAR(linha.value("VALOR").toDouble(), m.valor, 1e-9);
    if (m.dataEntrada == 0)
        EXPECT_TRUE(nulo("DATA_ENTRADA"));
    else
        EXPECT_NEAR(linha.value("DATA_ENTRADA").toDateTime(), m.dataEntrada, 1e-6);
    if (m.valor != 0) {
        EXPECT_NEAR(linha.value("VALOR_UNITARIO_MEDIO").toDouble(), m.valor / m.quantidade, 1e-9);
    }
    const QMap<QString, QString> descTipo = {
        {"R", "REQUISIÇÃO"}, {"D", "DEVOLUÇÃO"}, {"A", "APLICAÇÃO DIRETA"}};
    EXPECT_EQ(linha.value("DESC_TIPO").toString(), descTipo.value(texto(m.tipo)));
    const QMap<qint64, QString> descEmpenho = {{900, "Manutenção preventiva"},
                                               {901, "Obra do galpão"}};
    EXPECT_EQ(linha.value("DESC_EMPENHO").toString(), descEmpenho.value(m.empenho));
    EXPECT_NEAR(linha.value("P_DATA_INICIAL").toDateTime(), kDataInicial, 1e-9);
    EXPECT_NEAR(linha.value("P_DATA_FINAL").toDateTime(), kDataFinal, 1e-9);
}

void confereEmOrdem(const std::vector<Linha>& linhas, const std::string& ordem) {
    ASSERT_EQ(linhas.size(), ordem.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        confere(linhas[i], movimento(ordem[i]));
}

} // namespace

TEST_F(ConsumoFixture, DetalheFamiliaValoraCadaMovimentoNaOrdemDaFamilia) {
    // Family, cost object, kind, document, material; NULL documents last.
    confereEmOrdem(abre(ConsumoSql::relatorioDetalhe(), {{"TIPO", 1.0}}), "lecmikjabnfghdop");
}

TEST_F(ConsumoFixture, DetalheObjetoCustoValoraCadaMovimentoNaOrdemDoObjeto) {
    const auto linhas = abre(ConsumoSql::relatorioObjetoCustoDetalhe(), {{"TIPO", 1.0}});
    confereEmOrdem(linhas, "lecmikjabopnfghd");
    EXPECT_EQ(linhas[3].value("CODIGO_OBJETO_CUSTO").toInt64(), 2);
    EXPECT_EQ(linhas[3].value("CLASSIFICACAO_OBJETO").toString(), "L");
    EXPECT_EQ(linhas[3].value("DESC_FAMILIA").toString(), "Ferragens");
}

TEST_F(ConsumoFixture, ResumoObjetoCustoValoraAplicacaoPeloPrecoDaEmpresaEAlmoxarifado) {
    // N7 entered at company 7, warehouse 20 for 4.00; the family-first text takes 9.00 (N8).
    const auto valorDe = [](const std::vector<Linha>& linhas) {
        for (const Linha& linha : linhas)
            if (linha.value("DOCUMENTO").toString() == "5005")
                return linha.value("VALOR").toDouble();
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(valorDe(abre(ConsumoSql::relatorioObjetoCusto(), {{"TIPO", 1.0}})), 8.00);
    EXPECT_DOUBLE_EQ(valorDe(abre(ConsumoSql::relatorio(), {{"TIPO", 1.0}})), 18.00);
}

// Last prices as of the final day: 101 2.50 (N3), 102 3.20 (N4, the same day counts),
// 104 9.00, 201 150.00; 105 has none, so its value is NULL while its quantity counts. Each
// movement is valued before the grouping, so without materials a family is one line.
TEST_F(ConsumoFixture, UltimaCompraSemMateriaisUmaLinhaPorFamilia) {
    struct Grupo {
        qint64 familia;
        double quantidade;
        double valor;
    };
    // Family 1: 101 (-88 + 5 - 2 + 16 units, -172.50), 102 (8.75, 28.00), 105 (-3, no value).
    const Grupo esperados[] = {{1, -63.25, -144.50}, {2, 1, 150.00}, {3, 2, 18.00}};
    const auto linhas = abre(ConsumoSql::relatorio(),
                             {{"VALOR", 1}, {"EXIBE_OBJETO", 0.0}, {"EXIBE_MATERIAL", 0.0}});
    ASSERT_EQ(linhas.size(), std::size(esperados));
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Linha& linha = linhas[i];
        SCOPED_TRACE(testing::Message() << "família " << esperados[i].familia);
        EXPECT_EQ(linha.value("CODIGO_FAMILIA").toInt64(), esperados[i].familia);
        for (const char* vazia : {"CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL",
                                  "DESC_OBJETO_CUSTO", "DATA_ENTRADA"})
            EXPECT_TRUE(linha.value(vazia).isNullOrEmpty()) << vazia;
        EXPECT_NEAR(linha.value("QUANTIDADE").toDouble(), esperados[i].quantidade, 1e-9);
        EXPECT_NEAR(linha.value("VALOR").toDouble(), esperados[i].valor, 1e-9);
    }
}
