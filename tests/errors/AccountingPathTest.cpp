// A failed online accounting: the listing of inconsistencies instead of a message, and the
// server's records cleared afterwards whatever happens.

#include "ErrorsFixture.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Query.h"
#include "platform/ui/GridView.h"
#include "platform/ui/QueryTableModel.h"

#include <QPointer>

namespace {

class AccountingPath : public ErrorsFixture {
protected:
    // Runs a statement whose routine the accounting made fail, inside an event handler.
    void runFailingAccounting() {
        platform::ui::guarded(nullptr, [] {
            platform::db::Query query;
            query.addSql("select KORVA_MAT.CUSTO_MEDIO(1, sysdate, 1) valor from dual");
            query.open();
        });
    }
    void expectCleared(int from = 0) {
        EXPECT_EQ(count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
        EXPECT_EQ(count("KORVA_FIS.INCONSISTENCIA_PENDENTE"), 0);
        const int zera = ran("ZERA_INCONSISTENCIA", from);
        EXPECT_GE(zera, 0);
        EXPECT_GT(ran("DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO", zera), zera);
    }
    static QPointer<QWidget> listingOf(QWidget* modal) {
        return qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
    }
};

TEST_F(AccountingPath, MarkerAnywhereInTheMessageOpensTheListingInstead) {
    const QString raised[] = {
        // As the server raises it: the marker after the error code.
        QString(),
        QStringLiteral("Erro ao gravar a requisição: CTB_ONLINE: lançamento recusado"),
    };
    for (const QString& message : raised) {
        ShowCounter messageWindow("TF_Erro");
        server::TestServer::simulateAccountingFailure(handle, "KORVA_MAT.CUSTO_MEDIO");
        const int start = static_cast<int>(statements.size());
        QPointer<QWidget> listing;
        int rows = 0;
        QString footer;
        platform::ui::onNextModal([&](QWidget* modal) {
            listing = listingOf(modal);
            if (auto* grid = modal->findChild<platform::ui::GridView*>("cxGrid1DBTableView1")) {
                rows = grid->gridModel()->rowCount();
                footer = grid->footerText(0);
            }
            modal->close();
        });
        if (message.isEmpty())
            runFailingAccounting();
        else
            raise(message);
        ASSERT_FALSE(listing.isNull());
        EXPECT_EQ(rows, 3);
        EXPECT_EQ(footer, "Total: 3");
        EXPECT_EQ(messageWindow.count, 0);
        EXPECT_TRUE(F_Erro->sMensagemTecnica.isEmpty());
        EXPECT_GE(ran("GRAVA_INCONSISTENCIA", start), start);
        expectCleared(start);
        // Released once the event that failed has been handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(listing.isNull());
        server::TestServer::setFailure(handle, "KORVA_MAT.CUSTO_MEDIO", QString());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AccountingPath, WithoutInconsistenciesNothingIsShownAndTheTableIsStillCleared) {
    ShowCounter messageWindow("TF_Erro");
    ShowCounter listing("TF_ProcessarContabilizacaoInconsistencia");
    raise("ORA-20001: CTB_ONLINE - Falha na contabilização on-line");
    EXPECT_EQ(messageWindow.count, 0);
    EXPECT_EQ(listing.count, 0);
    expectCleared();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AccountingPath, AFailedListingStillClearsAndIsShownAsAMessage) {
    server::TestServer::simulateAccountingFailure(handle, "KORVA_MAT.CUSTO_MEDIO");
    server::TestServer::setFailure(handle, "KORVA.PKG_KORVA.GET_EMPRESA",
                                   "ORA-20010: Empresa atual indisponível.");
    ShowCounter listing("TF_ProcessarContabilizacaoInconsistencia");
    QString shown;
    platform::ui::onNextModal([&](QWidget* modal) {
        if (modal == F_Erro)
            shown = memo()->toPlainText();
        modal->close();
    });
    runFailingAccounting();
    EXPECT_EQ(listing.count, 0);
    EXPECT_EQ(shown, "Empresa atual indisponível.");
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20010: Empresa atual indisponível.");
    expectCleared();
}

TEST_F(AccountingPath, ErrorsWhileTheListingIsOpen) {
    server::TestServer::simulateAccountingFailure(handle, "KORVA_MAT.CUSTO_MEDIO");
    QStringList seen;
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
        seen << modal->metaObject()->className();
        if (seen.size() == 1) {
            // A printing error shows its message over the open listing...
            platform::ui::onNextModal(answer);
            raise("ORA-01476: divisor is equal to zero");
            EXPECT_TRUE(modal->isVisible());
            // ...while a second accounting failure waits for the listing to close.
            const int before = static_cast<int>(statements.size());
            raise("ORA-20001: CTB_ONLINE - Falha na contabilização on-line");
            EXPECT_EQ(QApplication::activeModalWidget(), modal);
            EXPECT_EQ(ran("INCONSISTENCIA", before), -1);
        }
        modal->close();
    };
    platform::ui::onNextModal(answer);
    runFailingAccounting();
    EXPECT_EQ(seen, (QStringList{"TF_ProcessarContabilizacaoInconsistencia", "TF_Erro"}));
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-01476: divisor is equal to zero");
    // The waiting failure ran its own accounting path after the first one had cleared.
    const int second = ran("GRAVA_INCONSISTENCIA", ran("ZERA_INCONSISTENCIA"));
    EXPECT_GT(second, 0);
    expectCleared(second);
}

} // namespace
