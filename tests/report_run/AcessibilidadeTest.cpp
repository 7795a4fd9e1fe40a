// The windows as a screen reader reads them: every focusable control has a name, the
// preview's page reads as its lines.

#include "AccessibleTree.h"
#include "RunFixture.h"
#include "errors/U_Erro.h"
#include "forms/U_Preview.h"
#include "platform/report/ReportLinks.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ModalDriver.h"

#include <QToolButton>

using Acessibilidade = RunFixture;

TEST_F(Acessibilidade, EveryFocusableControlOfEveryWindowHasAName) {
    EXPECT_EQ(unnamedControls(window).join("; ").toStdString(), "") << "filter window";
    for (QAbstractButton* botao : {static_cast<QAbstractButton*>(window->b_pesquisaFamilia),
                                   static_cast<QAbstractButton*>(window->SpeedButton1)}) {
        bool aberta = false;
        platform::ui::onNextModal([&](QWidget* modal) {
            aberta = true;
            EXPECT_EQ(unnamedControls(modal).join("; ").toStdString(), "") << "pick list";
            modal->close();
        });
        botao->click();
        EXPECT_TRUE(aberta);
    }
    bool previa = false;
    platform::ui::onNextModal([&](QWidget* modal) {
        previa = true;
        EXPECT_EQ(unnamedControls(modal).join("; ").toStdString(), "") << "preview";
        modal->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    EXPECT_TRUE(previa);
}

// The page reads as its lines, top to bottom; the line cursor's line is the one announced.
TEST_F(Acessibilidade, ThePreviewsPageReadsAsItsLines) {
    QStringList linhas;
    QString anunciada;
    QString primeira;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* viewer = modal->findChild<platform::report::ReportViewer*>("ppViewer1");
        QAccessibleInterface* pagina = QAccessible::queryAccessibleInterface(viewer);
        QAccessibleTextInterface* texto = pagina ? pagina->textInterface() : nullptr;
        if (!texto) {
            ADD_FAILURE() << "the page exposes no text";
            modal->close();
            return;
        }
        linhas = texto->text(0, texto->characterCount()).split('\n', Qt::SkipEmptyParts);
        int inicio = 0;
        int fim = 0;
        primeira = texto->textAtOffset(0, QAccessible::LineBoundary, &inicio, &fim);
        viewer->links().setCurrent(0);
        anunciada = pagina->text(QAccessible::Description);
        texto->textAtOffset(texto->cursorPosition(), QAccessible::LineBoundary, &inicio, &fim);
        EXPECT_EQ(texto->text(inicio, fim).trimmed(), anunciada);
        modal->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    ASSERT_GT(linhas.size(), 5);
    EXPECT_EQ(primeira.trimmed(), linhas.first());
    EXPECT_TRUE(linhas.first().contains("Consumo por Objeto de Custo"))
        << linhas.first().toStdString();
    const auto onde = [&](const char* texto) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].contains(QString::fromUtf8(texto)))
                return i;
        return -1;
    };
    EXPECT_LT(onde("Empresa:"), onde("Período:"));
    EXPECT_LT(onde("Família"), onde("Total"));
    EXPECT_TRUE(anunciada.contains("Ferragens")) << anunciada.toStdString();
}
