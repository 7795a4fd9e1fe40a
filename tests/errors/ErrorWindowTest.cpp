// The message window: its look, the server's wording, the clipboard, and what it shows when the
// wording cannot be had.

#include "AccessibleTree.h"
#include "ErrorsFixture.h"
#include "module/TDataModule_Library.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

const QString kExibida = QStringLiteral("****** Mensagem Exibida ******");
const QString kTecnica = QStringLiteral("****** Mensagem Técnica ******");

class ErrorWindow : public ErrorsFixture {};

TEST_F(ErrorWindow, LooksLikeTheErpMessageWindow) {
    EXPECT_EQ(F_Erro->windowTitle(), "Mensagem");
    EXPECT_TRUE(F_Erro->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(F_Erro->size(), QSize(479, 208));
    EXPECT_EQ(F_Erro->palette().color(QPalette::Window), QColor(Qt::white));

    auto* image1 = F_Erro->findChild<QLabel*>("Image1");
    auto* image2 = F_Erro->findChild<QLabel*>("Image2");
    ASSERT_TRUE(image1 && image2);
    EXPECT_EQ(image1->geometry(), QRect(0, 0, 479, 208));
    EXPECT_EQ(image1->pixmap().size(), QSize(479, 209));
    EXPECT_EQ(image2->size(), QSize(53, 57));
    EXPECT_EQ(image2->pixmap().size(), QSize(48, 49));

    QPlainTextEdit* memo1 = memo();
    ASSERT_NE(memo1, nullptr);
    EXPECT_TRUE(memo1->isReadOnly());
    EXPECT_EQ(memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(memo1->size(), QSize(305, 90));
    EXPECT_EQ(memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_GE(memo1->x(), image2->geometry().right());

    auto* ok = F_Erro->findChild<QToolButton*>("SpeedButton1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_TRUE(ok->autoRaise());
    EXPECT_TRUE(ok->font().bold());
    EXPECT_EQ(ok->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ok->palette().color(QPalette::ButtonText), QColor(0, 0, 128));

    auto* menu = F_Erro->findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->objectName(), "Copiarinformaestcnicas1");
    EXPECT_EQ(menu->actions()[0]->text(), "Copiar informações técnicas");
    EXPECT_EQ(menu->actions()[1]->objectName(), "Fechar1");
    EXPECT_EQ(menu->actions()[1]->text(), "Fechar");
    EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence(Qt::Key_Return));

    // Saved beside the test for a look by eye.
    memo1->setPlainText("Tabela ou visão inexistente, ou sem permissão de acesso.");
    F_Erro->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/F_Erro.png"));
}

TEST_F(ErrorWindow, ShowsTheServersWordingAndKeepsTheRawMessage) {
    const QString longText = QStringLiteral("Falha de gravação ção. ").repeated(400);
    const struct {
        QString raw;
        QString shown;
    } cases[] = {
        {"ORA-00942: table or view does not exist",
         "Tabela ou visão inexistente, ou sem permissão de acesso."},
        {"ORA-20005: Saldo insuficiente no almoxarifado\nORA-06512: em \"KORVA_MAT.BAIXA\", line "
         "12",
         "Saldo insuficiente no almoxarifado"},
        {"Não foi possível concluir.\r\nVerifique a requisição nº 12.",
         "Não foi possível concluir.\nVerifique a requisição nº 12."},
        // The marker in lower case is an ordinary message.
        {"ORA-20001: ctb_online - contabilização recusada", "ctb_online - contabilização recusada"},
        {longText, longText},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownFor(c.raw), c.shown);
        EXPECT_EQ(F_Erro->sMensagemTecnica, c.raw);
        EXPECT_FALSE(F_Erro->isVisible());
    }
    EXPECT_EQ(ran("INCONSISTENCIA"), -1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ErrorWindow, CopiesTheShownAndTheTechnicalMessage) {
    const struct {
        QString raw;
        QString clipboard;
    } cases[] = {
        {"ORA-00001: unique constraint (KORVA.PK_MATERIAL) violated",
         kExibida + "\r\nRegistro já cadastrado: a informação não pode ser repetida.\r\n\r\n" +
             kTecnica + "\r\nORA-00001: unique constraint (KORVA.PK_MATERIAL) violated\r\n"},
        {"Linha um\nLinha dois ção", kExibida + "\r\nLinha um\r\nLinha dois ção\r\n\r\n" +
                                         kTecnica + "\r\nLinha um\r\nLinha dois ção\r\n"},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->clear();
        int result = -1;
        platform::ui::onNextModal([&](QWidget* modal) {
            modal->findChild<QAction*>("Copiarinformaestcnicas1")->trigger();
            QApplication::setActiveWindow(modal);
            QTest::keyClick(modal, Qt::Key_Return);
            if (modal->isVisible()) {
                ADD_FAILURE() << "Enter did not close the window";
                modal->close();
            }
        });
        raise(c.raw);
        result = F_Erro->result();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
        EXPECT_EQ(result, QDialog::Accepted);
    }
}

TEST_F(ErrorWindow, WithoutTheServersWordingShowsTheRawMessageWhole) {
    const QString raw = QStringLiteral("ORA-00904: \"VALOR_X\": invalid identifier");
    server::TestServer::setFailure(handle, "KORVA.PKG_ERRO.MENSAGEM_ERRO",
                                   "ORA-06550: rotina de mensagens inválida");
    EXPECT_EQ(shownFor(raw), raw);
    EXPECT_EQ(shownFor(" "), "Erro desconhecido.");
    EXPECT_EQ(F_Erro->sMensagemTecnica, " ");

    server::TestServer::setFailure(handle, "KORVA.PKG_ERRO.MENSAGEM_ERRO", QString());
    DataModule_Library->Database1->close();
    EXPECT_EQ(shownFor(raw), raw);
    // The window never connects by itself to word an error.
    EXPECT_FALSE(DataModule_Library->Database1->connected());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ErrorWindow, AnErrorWhileItShowsWaitsAndIsShownOnce) {
    QStringList shown;
    QWidget* nested = nullptr;
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
        shown << memo()->toPlainText();
        if (shown.size() == 1) {
            raise("Segunda falha");
            raise("Segunda falha");
            raise("Terceira falha");
            nested = QApplication::activeModalWidget();
        }
        modal->close();
        // Registered once closed: the same window shows the next error.
        if (shown.size() < 3)
            platform::ui::onNextModal(answer);
    };
    platform::ui::onNextModal(answer);
    raise("Primeira falha");
    EXPECT_EQ(nested, F_Erro);
    EXPECT_EQ(shown, (QStringList{"Primeira falha", "Segunda falha", "Terceira falha"}));
    EXPECT_FALSE(F_Erro->isVisible());
}

} // namespace

// A screen reader names every control of the window, and Shift+F10 opens its menu as the Menu
// key does.
TEST_F(ErrorWindow, ReadsByNameAndShiftF10OpensTheMenu) {
    QStringList unnamed;
    bool menuOpened = false;
    platform::ui::onNextModal([&](QWidget* modal) {
        unnamed = unnamedControls(modal);
        auto* menu = modal->findChild<QMenu*>("PopupMenu1");
        QApplication::setActiveWindow(modal);
        memo()->setFocus();
        QTest::keyClick(memo(), Qt::Key_F10, Qt::ShiftModifier);
        menuOpened = menu->isVisible();
        menu->close();
        modal->close();
    });
    raise(QStringLiteral("Falhou."));
    EXPECT_EQ(unnamed.join("; ").toStdString(), "");
    EXPECT_TRUE(menuOpened);
}
