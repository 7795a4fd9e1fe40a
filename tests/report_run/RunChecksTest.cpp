#include "RunFixture.h"
#include "forms/U_Preview.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <QPlainTextEdit>

using RunChecks = RunFixture;

namespace {
const QDate kInicio(2025, 2, 14);
const QDate kFim(2025, 2, 24);
const QString kOrdem = QStringLiteral("Data Inicial não pode ser maior que Data Final!");
const QString kPeriodo = QStringLiteral("Período não informado corretamente!");
const QString kItens = QStringLiteral("Selecione pelo menos um Item!");
} // namespace

// Each refusal shows its one message, leaves the staged list of the last run alone and prints
// nothing; the period order is checked before the item kinds.
TEST_F(RunChecks, RefusalsShowTheirMessageAndProduceNothing) {
    struct Caso {
        const char* nome;
        QDate inicio;
        QDate fim;
        bool itens;
        QString mensagem;
    };
    const Caso casos[] = {
        {"end before start, no item kind", kFim, kInicio, false, kOrdem},
        {"blank start date", QDate(), kFim, true, kPeriodo},
        {"blank end date", kInicio, QDate(), true, kPeriodo},
        {"no item kind", kInicio, kFim, false, kItens},
    };
    exec("INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (1, 555)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        messages.clear();
        periodo(c.inicio, c.fim);
        for (QCheckBox* item : {window->ckEstoque, window->ckMateriais, window->ckServico})
            item->setChecked(false);
        window->ckEstoque->setChecked(c.itens);
        lista(QStringLiteral("100"));
        EXPECT_FALSE(imprime());
        EXPECT_EQ(messages, QStringList{c.mensagem});
        EXPECT_EQ(preparados(), QList<qint64>{555});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(RunChecks, ADateThatIsNoDateRaisesTheDateEditsOwnError) {
    window->cxDateEdit1->setText(QStringLiteral("31/02/2025"));
    EXPECT_FALSE(imprime());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("31/02/2025")) << errors.first().toStdString();
}

TEST_F(RunChecks, EqualDatesPass) {
    periodo(QDate(2025, 2, 17), QDate(2025, 2, 17));
    EXPECT_TRUE(visualiza().contains("Total | 2,00 | 14,50"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// "&Imprime" prints straight away; "&Visualiza" on the toolbar and in the menu open a preview
// that is released once closed. Every run ends with its queries closed.
TEST_F(RunChecks, PrintSkipsThePreviewAndViewOpensOneThatIsReleased) {
    EXPECT_TRUE(imprime());
    EXPECT_TRUE(window->findChildren<TF_Preview*>().isEmpty());

    QAction* menu = window->findChild<QAction*>(QStringLiteral("Visualiza1"));
    for (QObject* comando : {static_cast<QObject*>(nullptr), static_cast<QObject*>(menu)}) {
        const QStringList texto = visualiza(comando);
        EXPECT_TRUE(texto.contains("Total | 9,00 | 27,50")) << texto.join("\n").toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(F_Preview.isNull());
        EXPECT_TRUE(window->findChildren<TF_Preview*>().isEmpty());
    }
    EXPECT_EQ(previews, 2);
    for (platform::db::Query* consulta :
         {window->Q_Relatorio, window->Q_RelatorioObjetoCusto, window->Q_ValidaObjetoCusto})
        EXPECT_FALSE(consulta->active()) << consulta->objectName().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A period without movements opens no preview and writes no file: the run says so instead.
TEST_F(RunChecks, AnEmptyResultIsToldAndNothingIsProduced) {
    periodo(QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_FALSE(imprime());
    EXPECT_TRUE(visualiza().isEmpty());
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages, QStringList(2, "Nenhum consumo encontrado para os filtros informados."));
    for (platform::db::Query* consulta :
         {window->Q_Relatorio, window->Q_RelatorioObjetoCusto, window->Q_ValidaObjetoCusto})
        EXPECT_FALSE(consulta->active()) << consulta->objectName().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A server error while staging, while printing or inside the preview reaches the error route;
// the preview is still released, nothing is left open and the next run starts clean.
TEST_F(RunChecks, ServerErrorsMidRunLeaveTheNextRunClean) {
    const QString falha = QStringLiteral("ORA-03113: fim de arquivo no canal de comunicação");
    const auto falhaDepoisDe = [&](platform::db::Query* consulta) {
        consulta->afterOpen = [&](platform::db::Query&) {
            server::TestServer::setFailure(handle, QStringLiteral("USER"), falha);
        };
    };
    const auto semFalha = [&] {
        server::TestServer::setFailure(handle, QStringLiteral("USER"), QString());
        window->Q_ValidaObjetoCusto->afterOpen = nullptr;
        window->Q_Relatorio->afterOpen = nullptr;
    };

    // The check of the second listed code fails: the first stays staged.
    falhaDepoisDe(window->Q_ValidaObjetoCusto);
    lista(QStringLiteral("100\n200"));
    EXPECT_FALSE(imprime());
    EXPECT_EQ(preparados(), QList<qint64>{100});
    semFalha();

    // The user name of the footer fails while the printer writes: no file is left behind.
    falhaDepoisDe(window->Q_Relatorio);
    EXPECT_FALSE(imprime());
    semFalha();

    // The same inside the preview.
    falhaDepoisDe(window->Q_Relatorio);
    visualiza();
    EXPECT_EQ(previews, 1);
    semFalha();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<TF_Preview*>().isEmpty());

    ASSERT_EQ(errors.size(), 3) << errors.join('\n').toStdString();
    for (const QString& erro : errors)
        EXPECT_TRUE(erro.contains("ORA-03113")) << erro.toStdString();
    for (platform::db::Query* consulta :
         {window->Q_Relatorio, window->Q_RelatorioObjetoCusto, window->Q_ValidaObjetoCusto})
        EXPECT_FALSE(consulta->active()) << consulta->objectName().toStdString();

    lista(QStringLiteral("200"));
    EXPECT_TRUE(visualiza().contains("Total | 3,00 | 3,00"));
    EXPECT_EQ(preparados(), QList<qint64>{200});
    EXPECT_EQ(errors.size(), 3);
}
