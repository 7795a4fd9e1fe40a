// The months of a period laid out month by month: cut at both ends, across a year's end and a
// leap February, and refused past twelve.
#include "report/PeriodoMensal.h"

#include <gtest/gtest.h>

namespace {

QDate d(const char* texto) {
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

mensal::Periodo p(const char* inicio, const char* fim) {
    return {d(inicio), d(fim)};
}

} // namespace

TEST(PeriodoMensal, MonthsOfAPeriodAndTheirCaptions) {
    const auto meses = mensal::meses(p("10/11/2023", "05/03/2024"));
    const std::vector<mensal::Periodo> esperados = {
        p("10/11/2023", "30/11/2023"), p("01/12/2023", "31/12/2023"), p("01/01/2024", "31/01/2024"),
        p("01/02/2024", "29/02/2024"), p("01/03/2024", "05/03/2024")};
    EXPECT_EQ(meses, esperados);
    QStringList legendas;
    for (const auto& mes : meses)
        legendas << mensal::legenda(mes);
    EXPECT_EQ(legendas,
              (QStringList{"nov/2023*", "dez/2023", "jan/2024", "fev/2024", "mar/2024*"}));
    EXPECT_EQ(mensal::notaIncompletos(meses),
              "* meses incompletos: 10/11/2023 a 30/11/2023; 01/03/2024 a 05/03/2024");
    EXPECT_EQ(mensal::notaIncompletos(mensal::meses(p("01/02/2024", "31/03/2024"))), "");
    EXPECT_EQ(mensal::meses(p("15/06/2026", "15/06/2026")).size(), 1u);
}

TEST(PeriodoMensal, TwelveMonthsAtMost) {
    EXPECT_TRUE(mensal::recusa(p("01/01/2026", "31/12/2026")).isEmpty());
    // Twelve months of days, but thirteen calendar months.
    const QString recusa = mensal::recusa(p("15/01/2026", "14/01/2027"));
    EXPECT_TRUE(recusa.contains("13 meses")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("máximo 12")) << recusa.toStdString();
}

TEST(PeriodoMensal, LastMonthsEndingOnADay) {
    EXPECT_EQ(mensal::ultimosMeses(d("31/12/2026"), 12), p("01/01/2026", "31/12/2026"));
    EXPECT_EQ(mensal::ultimosMeses(d("15/03/2024"), 2), p("01/02/2024", "15/03/2024"));
    EXPECT_EQ(mensal::ultimosMeses(d("31/01/2027"), 3), p("01/11/2026", "31/01/2027"));
}
