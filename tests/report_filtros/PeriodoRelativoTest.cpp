// Relative periods resolved on fixed days, across a year's end and a leap day.
#include "report/PeriodoRelativo.h"

#include <gtest/gtest.h>

namespace {

QDate d(const char* texto) {
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TEST(PeriodoRelativo, ResolvesOnTheDayItIsApplied) {
    struct Caso {
        PeriodoRelativo kind;
        const char* hoje;
        const char* inicio;
        const char* fim;
    };
    using P = PeriodoRelativo;
    const Caso casos[] = {
        {P::MesAtual, "15/03/2026", "01/03/2026", "15/03/2026"},
        {P::MesAnterior, "15/03/2026", "01/02/2026", "28/02/2026"},
        {P::MesAnterior, "04/01/2027", "01/12/2026", "31/12/2026"},
        {P::MesAnterior, "31/03/2024", "01/02/2024", "29/02/2024"},
        {P::Ultimos12Meses, "04/01/2027", "01/01/2026", "31/12/2026"},
        {P::Ultimos12Meses, "29/02/2024", "01/02/2023", "31/01/2024"},
        {P::AnoAteMesAnterior, "20/07/2026", "01/01/2026", "30/06/2026"},
        {P::AnoAteMesAnterior, "04/01/2027", "01/01/2026", "31/12/2026"},
        {P::MesmoMesAnoAnterior, "29/02/2024", "01/02/2023", "28/02/2023"},
        {P::MesmoMesAnoAnterior, "10/02/2025", "01/02/2024", "29/02/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(periodo::nome(c.kind).toStdString() + " em " + c.hoje);
        const auto [inicio, fim] = periodo::resolve(c.kind, d(c.hoje));
        EXPECT_EQ(inicio, d(c.inicio));
        EXPECT_EQ(fim, d(c.fim));
    }
}

TEST(PeriodoRelativo, KeysReadBackAndUnknownOnesAreNone) {
    for (const PeriodoRelativo kind : periodo::todos())
        EXPECT_EQ(periodo::daChave(periodo::chave(kind)), kind);
    EXPECT_FALSE(periodo::daChave(QStringLiteral("semana-que-vem")).has_value());
    EXPECT_EQ(periodo::nome(PeriodoRelativo::Ultimos12Meses), QStringLiteral("Últimos 12 meses"));
}
