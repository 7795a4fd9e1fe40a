// The run's filter value: what it derives from the controls as read, without a window.
#include "report/FiltroRelatorio.h"

#include <gtest/gtest.h>

namespace {

FiltroRelatorio filtroDoMes() {
    FiltroRelatorio filtro;
    filtro.inicio = QDate(2026, 11, 1);
    filtro.fim = QDate(2026, 11, 30);
    filtro.textoInicio = QStringLiteral("01/11/2026");
    filtro.textoFim = QStringLiteral("30/11/2026");
    return filtro;
}

} // namespace

// "Comparar com" holds the comparisons and then the month views; the analytic listing takes
// neither, and a month view compares with nothing.
TEST(FiltroRelatorio, ComparisonAndMonthViewFollowTheChoiceAndTheAnalyticBox) {
    struct Caso {
        int comparar;
        bool detalhe;
        Comparacao comparacao;
        bool mensal;
        bool quantidades;
    };
    const Caso casos[] = {
        {0, false, Comparacao::Nenhuma, false, false},
        {1, false, Comparacao::PeriodoAnterior, false, false},
        {2, false, Comparacao::AnoAnterior, false, false},
        {3, false, Comparacao::Datas, false, false},
        {4, false, Comparacao::Nenhuma, true, false},
        {5, false, Comparacao::Nenhuma, true, true},
        {1, true, Comparacao::Nenhuma, false, false},
        {5, true, Comparacao::Nenhuma, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.comparar) + (caso.detalhe ? " analítico" : ""));
        FiltroRelatorio filtro = filtroDoMes();
        filtro.comparar = caso.comparar;
        filtro.detalhe = caso.detalhe;
        EXPECT_EQ(filtro.comparacao(), caso.comparacao);
        EXPECT_EQ(filtro.mensal(), caso.mensal);
        EXPECT_EQ(filtro.quantidades(), caso.quantidades);
    }
    FiltroRelatorio outro = filtroDoMes();
    outro.comparar = 3;
    outro.comparacaoInicio = QDate(2025, 1, 1);
    outro.comparacaoFim = QDate(2025, 1, 31);
    EXPECT_EQ(outro.periodoComparado(), std::pair(QDate(2025, 1, 1), QDate(2025, 1, 31)));
    outro.comparar = 1;
    EXPECT_EQ(outro.periodoComparado(), std::pair(QDate(2026, 10, 2), QDate(2026, 10, 31)));
}

// The headers show a code row as the field shows it; the document says "<Todos>" for none.
TEST(FiltroRelatorio, HeadersAndDocumentDescribeTheFiltersAsRead) {
    FiltroRelatorio filtro = filtroDoMes();
    filtro.nomeEmpresa = QStringLiteral("1 - Matriz");
    filtro.familia = {1234, QStringLiteral("1.234"), QStringLiteral("PEÇAS")};
    filtro.grupo = {0, QString(), QStringLiteral("<Todos>")};
    filtro.itensMarcados = {QStringLiteral("Estoque"),
                            QStringLiteral("Aplicação Direta (Serviço)")};
    filtro.exibirMarcados = {QStringLiteral("Exibir Materiais")};
    filtro.aplicacaoServicos = true;
    filtro.valor = 1;
    EXPECT_EQ(FiltroRelatorio::legenda(filtro.familia), "(1.234) - PEÇAS");
    EXPECT_EQ(FiltroRelatorio::legenda(filtro.grupo), "() - <Todos>");
    EXPECT_EQ(filtro.legendaValor(), "Última compra");
    EXPECT_EQ(filtro.legendaItens(), "Estoque/Aplicação Direta");
    filtro.estoque = false;
    EXPECT_EQ(filtro.legendaItens(), "Aplicação Direta");

    const auto parametros = filtro.parametros(false, {QStringLiteral("7"), QStringLiteral("9")});
    const std::vector<std::pair<QString, QString>> esperados = {
        {"Empresa", "1 - Matriz"},
        {"Período", "01/11/2026 a 30/11/2026"},
        {"Família", "1.234 - PEÇAS"},
        {"Grupo", "<Todos>"},
        {"Material", "<Todos>"},
        {"Almoxarifado", "<Todos>"},
        {"Objetos de Custo", "7, 9 (com os filhos)"},
        {"Itens", "Estoque, Aplicação Direta (Serviço)"},
        {"Resumo", "Por família"},
        {"Exibir", "Exibir Materiais"},
        {"Valor Unitário Por", "Última compra"}};
    EXPECT_EQ(parametros, esperados);
    filtro.filhos = false;
    EXPECT_EQ(filtro.parametros(false, {QStringLiteral("7")})[6].second, "7");
    EXPECT_EQ(filtro.parametros(true, {})[6].second, "<Todos>");
}
