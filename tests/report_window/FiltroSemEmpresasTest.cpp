// The company list could not be read when the window opened (the server refused it): the buttons
// that need a company say why instead of doing nothing.

#include "WindowFixture.h"

#include <QToolButton>

using FiltroSemEmpresas = WindowFixture;

TEST_F(FiltroSemEmpresas, ButtonsThatNeedACompanySayWhy) {
    delete window;
    server::TestServer::simulateAccountingFailure(handle,
                                                  QStringLiteral("KORVA.PERMISSAO_EMPRESA"));
    errors.clear();
    messages.clear();
    window = new TF_RConsumoObjetoCusto(ModuleApplication::instance());
    mostra();
    ASSERT_TRUE(errors.join("").contains("CTB_ONLINE")) << "the failure shows as the window opens";
    for (QAbstractButton* botao :
         {static_cast<QAbstractButton*>(window->findChild<QToolButton*>("B_Visualiza")),
          static_cast<QAbstractButton*>(window->SpeedButton1)}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        errors.clear();
        messages.clear();
        botao->click();
        const QString dito = (errors + messages).join('\n');
        EXPECT_TRUE(dito.contains("lista de empresas não pôde ser lida")) << dito.toStdString();
    }
}
