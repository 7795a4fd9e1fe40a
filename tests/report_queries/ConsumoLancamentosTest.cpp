// The statement of the movements behind one line of a summary, on the fixture where the summary
// and the analytic statements select and value direct applications apart.
#include "ConsumoFixture.h"
#include "report/sql/ConsumoSql.h"

using platform::db::Variant;

namespace {

struct Resumo {
    bool porObjeto;
    double exibeSegundo;
    double exibeMaterial;
};

const Resumo kResumos[] = {{false, 0, 0}, {false, 1, 0}, {false, 0, 1}, {false, 1, 1},
                           {true, 0, 0},  {true, 1, 0},  {true, 0, 1},  {true, 1, 1}};

// The keys a line shows narrow the run's parameters: family and material through their filters,
// the cost object through the line's own key (the family-first texts show it only as
// "code - description").
Parametros chavesDaLinha(const Linha& linha, Parametros parametros) {
    if (!linha.value("CODIGO_FAMILIA").isNullOrEmpty())
        parametros["CODIGO_FAMILIA"] = linha.value("CODIGO_FAMILIA").toDouble();
    if (!linha.value("CODIGO_MATERIAL").isNullOrEmpty())
        parametros["CODIGO_MATERIAL"] = linha.value("CODIGO_MATERIAL").toDouble();
    double objeto = 0;
    if (!linha.value("CODIGO_OBJETO_CUSTO").isNullOrEmpty())
        objeto = linha.value("CODIGO_OBJETO_CUSTO").toDouble();
    else if (!linha.value("DESC_OBJETO_CUSTO").isNullOrEmpty())
        objeto = linha.value("DESC_OBJETO_CUSTO").toString().section(" - ", 0, 0).toDouble();
    parametros["CODIGO_OBJETO_LINHA"] = objeto;
    parametros["TIPO"] = 1.0;
    parametros["EXIBE_OBJETO"] = 1.0;
    parametros["EXIBE_FAMILIA"] = 1.0;
    parametros["EXIBE_MATERIAL"] = 1.0;
    return parametros;
}

} // namespace

// Every line of every summary, under both valuations: its movements, one per document, add up
// to the line's quantity and value.
TEST_F(ConsumoFixture, OsLancamentosDeCadaLinhaSomamALinha) {
    for (const Resumo& resumo : kResumos) {
        for (int valor : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "por objeto " << resumo.porObjeto << ", segundo " << resumo.exibeSegundo
                         << ", materiais " << resumo.exibeMaterial << ", valor " << valor);
            const Parametros parametros = {
                {resumo.porObjeto ? "EXIBE_FAMILIA" : "EXIBE_OBJETO", resumo.exibeSegundo},
                {"EXIBE_MATERIAL", resumo.exibeMaterial},
                {"VALOR", Variant(valor)}};
            const auto linhas = abre(resumo.porObjeto ? ConsumoSql::relatorioObjetoCusto()
                                                      : ConsumoSql::relatorio(),
                                     parametros);
            ASSERT_FALSE(linhas.empty());
            for (const Linha& linha : linhas) {
                double quantidade = 0;
                double soma = 0;
                const auto lancamentos = abre(ConsumoSql::lancamentos(resumo.porObjeto),
                                              chavesDaLinha(linha, parametros));
                for (const Linha& lancamento : lancamentos) {
                    quantidade += lancamento.value("QUANTIDADE").toDouble();
                    soma += lancamento.value("VALOR").toDouble();
                }
                EXPECT_NEAR(quantidade, linha.value("QUANTIDADE").toDouble(), 1e-9);
                EXPECT_NEAR(soma, linha.value("VALOR").toDouble(), 1e-9)
                    << linha.value("DESC_FAMILIA").toString().toStdString() << " / "
                    << linha.value("DESC_OBJETO_CUSTO").toString().toStdString();
            }
        }
    }
}
