// The period a summary is compared with, across a year's end and leap days, and the periods
// refused.
#include "report/PeriodoComparado.h"

#include <gtest/gtest.h>

namespace {

QDate d(const char* texto) {
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

comparacao::Periodo p(const char* inicio, const char* fim) {
    return {d(inicio), d(fim)};
}

} // namespace

TEST(PeriodoComparado, PreviousPeriodAndPreviousYear) {
    struct Caso {
        Comparacao kind;
        comparacao::Periodo relatorio;
        comparacao::Periodo esperado;
    };
    using C = Comparacao;
    const Caso casos[] = {
        {C::PeriodoAnterior, p("01/01/2027", "31/01/2027"), p("01/12/2026", "31/12/2026")},
        {C::PeriodoAnterior, p("01/03/2024", "31/03/2024"), p("30/01/2024", "29/02/2024")},
        {C::PeriodoAnterior, p("15/06/2026", "15/06/2026"), p("14/06/2026", "14/06/2026")},
        {C::AnoAnterior, p("01/02/2024", "29/02/2024"), p("01/02/2023", "28/02/2023")},
        {C::AnoAnterior, p("01/02/2025", "28/02/2025"), p("01/02/2024", "28/02/2024")},
        {C::AnoAnterior, p("15/12/2026", "15/01/2027"), p("15/12/2025", "15/01/2026")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.relatorio.first.toString("dd/MM/yyyy").toStdString());
        EXPECT_EQ(comparacao::periodo(c.kind, c.relatorio), c.esperado);
    }
    EXPECT_EQ(
        comparacao::periodo(C::Datas, p("01/01/2027", "31/01/2027"), p("01/01/2025", "10/01/2025")),
        p("01/01/2025", "10/01/2025"));
}

TEST(PeriodoComparado, OverlapsAndBadDatesAreRefusedAndLengthsAreTold) {
    const comparacao::Periodo janeiro = p("01/01/2027", "31/01/2027");
    EXPECT_EQ(comparacao::recusa(janeiro, p("01/12/2026", "31/12/2026")), QString());
    EXPECT_TRUE(comparacao::recusa(janeiro, p("15/12/2026", "01/01/2027")).contains("em comum"));
    EXPECT_TRUE(comparacao::recusa(janeiro, p("10/01/2027", "12/01/2027")).contains("em comum"));
    EXPECT_TRUE(comparacao::recusa(janeiro, p("31/12/2026", "01/12/2026")).contains("maior"));
    EXPECT_TRUE(comparacao::recusa(janeiro, {}).contains("não informado"));
    EXPECT_EQ(comparacao::legenda(janeiro, p("01/12/2026", "31/12/2026")),
              "Comparado com 01/12/2026 a 31/12/2026");
    EXPECT_EQ(comparacao::legenda(p("01/03/2024", "31/03/2024"), p("01/02/2024", "29/02/2024")),
              "Comparado com 01/02/2024 a 29/02/2024 (31 dias contra 29)");
}
