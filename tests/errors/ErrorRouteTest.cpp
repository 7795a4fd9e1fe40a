// Errors that escape the module's windows reach the message window; silent cancellations do not.

#include "ErrorsFixture.h"
#include "forms/C_Print_Form.h"
#include "report/U_RConsumoObjetoCusto.h"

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

TEST_F(ErrorRoute, ALookupOfTheFilterWindowAgainstABrokenStatementShowsTheServersWording) {
    exec("DROP TABLE KORVA_MAT.FAMILIA");
    TF_RConsumoObjetoCusto window(ModuleApplication::instance());
    window.show();
    QApplication::setActiveWindow(&window);
    QString shown;
    platform::ui::onNextModal([&](QWidget* modal) {
        if (modal == F_Erro)
            shown = memo()->toPlainText();
        modal->close();
    });
    window.b_pesquisaFamilia->click();
    EXPECT_EQ(shown, "Tabela ou visão inexistente, ou sem permissão de acesso.");
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains("FAMILIA", Qt::CaseInsensitive))
        << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
