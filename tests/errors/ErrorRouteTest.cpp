// Errors that escape the module's windows reach the message window; silent cancellations do not.

#include "ErrorsFixture.h"
#include "forms/C_Print_Form.h"
#include "lookup/C_PesquisaGlobal5.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A report window whose view action presses its own button again while it runs.
class ImpatientWindow : public TF_Print_Form {
public:
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form::B_VisualizaClick(Sender);
        ++runs;
        B_Visualiza->click();
        B_Imprime->click();
    }
    int runs = 0;
};

class ErrorRoute : public ErrorsFixture {};

TEST_F(ErrorRoute, ASecondPressOfAGuardedButtonNeverReachesTheWindow) {
    ShowCounter messageWindow("TF_Erro");
    ImpatientWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    window.findChild<QToolButton*>("B_Visualiza")->click();
    EXPECT_EQ(window.runs, 1);
    EXPECT_EQ(messageWindow.count, 0);
    EXPECT_TRUE(F_Erro->sMensagemTecnica.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ErrorRoute, ALookupAgainstABrokenStatementShowsTheServersWording) {
    lookup::TF_PesquisaGlobal5 pesquisa(ModuleApplication::instance());
    QPushButton lookupButton;
    platform::ui::connectGuarded(&lookupButton, &QPushButton::clicked, &lookupButton, [&](bool) {
        pesquisa.Open("SELECT CODIGO, NOME FROM KORVA_MAT.FAMILIA_INEXISTENTE", 1, 1, 0,
                      lookup::pgWordSearch);
    });
    QString shown;
    platform::ui::onNextModal([&](QWidget* modal) {
        if (modal == F_Erro)
            shown = memo()->toPlainText();
        modal->close();
    });
    lookupButton.click();
    EXPECT_EQ(shown, "Tabela ou visão inexistente, ou sem permissão de acesso.");
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains("FAMILIA_INEXISTENTE", Qt::CaseInsensitive))
        << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_FALSE(pesquisa.isVisible());
}

} // namespace
