// The window's summary month by month: the months of its period as columns, the total the plain
// summary's, and a period of more than twelve months refused.
#include "PageText.h"
#include "RunFixture.h"
#include "forms/U_Preview.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

using RunMensal = RunFixture;

namespace {
// The lines from the column captions to the footer.
QStringList corpo(const QStringList& texto) {
    QStringList linhas;
    bool dentro = false;
    for (const QString& l : texto) {
        if (l.startsWith("VALDORIN"))
            dentro = false;
        if (l.startsWith("Família |"))
            dentro = true;
        if (dentro)
            linhas << l;
    }
    return linhas;
}
} // namespace

// The fixture's requisitions are of February 2025 (see RunFixture.h): January is empty, and
// February and the total read as the plain summary of the same days.
TEST_F(RunMensal, EachMonthIsAColumnAndTheTotalThePlainSummarys) {
    window->cbFamilia->setChecked(false);
    window->cbMaterial->setChecked(false);
    periodo(QDate(2025, 1, 1), QDate(2025, 2, 24));
    window->cbComparar->setCurrentIndex(window->cbComparar->findText("Mês a mês: valor"));
    EXPECT_EQ(corpo(visualiza()), (QStringList{"Família | jan/2025 | fev/2025* | Total",
                                               "1 - Ferragens | 0,00 | 13,00 | 13,00",
                                               "2 - Elétricos | 0,00 | 14,50 | 14,50",
                                               "Total | 0,00 | 27,50 | 27,50"}));

    window->cbComparar->setCurrentIndex(
        window->cbComparar->findText("Mês a mês: quantidade e valor"));
    const QStringList comQuantidade = corpo(visualiza());
    ASSERT_GE(comQuantidade.size(), 3);
    EXPECT_EQ(comQuantidade[1], "1 - Ferragens | Qtd. | 0,00 | 7,00 | 7,00");
    EXPECT_EQ(comQuantidade[2], "Valor | 0,00 | 13,00 | 13,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(RunMensal, MoreThanTwelveMonthsAreRefused) {
    periodo(QDate(2024, 2, 15), QDate(2025, 2, 24));
    window->cbComparar->setCurrentIndex(window->cbComparar->findText("Mês a mês: valor"));
    // No preview opens: the button, not visualiza(), whose wait for a preview would outlive it.
    window->findChild<QToolButton*>("B_Visualiza")->click();
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), "O período de 15/02/2024 a 24/02/2025 abrange 13 meses; o "
                                "relatório mês a mês mostra no máximo 12 meses. Informe um "
                                "período menor.");
    // The analytic listing has no months: the choice does not hold for it.
    window->CbDetalhe->setChecked(true);
    messages.clear();
    EXPECT_FALSE(visualiza().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A line of the month view opens the movements of the whole period, which add up to its Total.
TEST_F(RunMensal, ALineOpensItsMovementsOfTheWholePeriod) {
    window->cbFamilia->setChecked(false);
    window->cbMaterial->setChecked(false);
    periodo(QDate(2025, 1, 1), QDate(2025, 2, 24));
    window->cbComparar->setCurrentIndex(window->cbComparar->findText("Mês a mês: valor"));
    QStringList lista;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* resumo = qobject_cast<TF_Preview*>(modal);
        ASSERT_NE(resumo, nullptr);
        platform::ui::onNextModal([&](QWidget* listagem) {
            auto* lancamentos = qobject_cast<TF_Preview*>(listagem);
            lancamentos->ppViewer1->generateAll();
            lista = lines(*lancamentos->ppViewer1->page(1));
            listagem->close();
        });
        EXPECT_TRUE(resumo->abreLinha(QStringLiteral("2 - Elétricos")));
        modal->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    EXPECT_TRUE(lista.contains("Total | 2,00 | 14,50")) << lista.join('\n').toStdString();
}
