#include "FormFixture.h"
#include "forms/C_Print_Form.h"
#include "forms/NumEdit.h"
#include "platform/ui/ModalDriver.h"

#include <QMenu>
#include <QPrintDialog>
#include <QToolButton>
#include <stdexcept>

namespace {

// A report window in miniature: a code field whose exit handler describes the code, and one view
// handler bound to both buttons, as the consumption report binds it.
class ReportWindow : public TF_Print_Form {
public:
    ReportWindow() {
        code = new TNumEdit(this);
        code->setGeometry(82, 60, 80, 21);
        platform::ui::connectGuarded(code, &TNumEdit::OnExit, this,
                                     [this] { description = code->text(); });
        EventoImprimeFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    }

    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form::B_VisualizaClick(Sender);
        senders << Sender;
        descriptionAtRun = description;
        if (action)
            action();
    }

    void configure() { B_ConfiguraClick(this); }
    bool running() const { return BotaoClicado; }

    TNumEdit* code;
    QString description;
    QString descriptionAtRun;
    QList<QObject*> senders;
    std::function<void()> action;
};

class PrintFormGuard : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        showActive(window);
        visualiza = window.findChild<QToolButton*>(QStringLiteral("B_Visualiza"));
        imprime = window.findChild<QToolButton*>(QStringLiteral("B_Imprime"));
        ASSERT_TRUE(visualiza && imprime);
    }

    ReportWindow window;
    QToolButton* visualiza = nullptr;
    QToolButton* imprime = nullptr;
};

TEST_F(PrintFormGuard, FocusedFieldIsLeftBeforeTheActionReadsIt) {
    window.code->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window.code, QStringLiteral("42"));
    QTest::mouseClick(visualiza, Qt::LeftButton);
    EXPECT_EQ(window.descriptionAtRun, QStringLiteral("42"));
    EXPECT_FALSE(window.code->hasFocus());
}

TEST_F(PrintFormGuard, EachButtonCallsTheHandlerWithItselfAsSender) {
    visualiza->click();
    imprime->click();
    EXPECT_EQ(window.senders, (QList<QObject*>{visualiza, imprime}));
}

TEST_F(PrintFormGuard, SecondActivationWhileRunningIsCancelledSilently) {
    window.action = [&] {
        EXPECT_TRUE(window.running());
        visualiza->click();
        imprime->click();
    };
    visualiza->click();
    EXPECT_EQ(window.senders.size(), 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(window.running());

    window.action = nullptr;
    imprime->click();
    EXPECT_EQ(window.senders.size(), 2); // once ended, the next click works again
}

TEST_F(PrintFormGuard, FailingActionResetsTheGuardAndReachesTheErrorHandler) {
    window.action = [] { throw std::runtime_error("Falha na consulta."); };
    visualiza->click();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Falha na consulta.")});
    EXPECT_EQ(errorSenders, QList<QObject*>{visualiza});
    EXPECT_FALSE(window.running());

    window.action = nullptr;
    visualiza->click();
    EXPECT_EQ(window.senders.size(), 2);
}

TEST_F(PrintFormGuard, ButtonsAreEnabledWhenShownAndThePrinterSetUpOffersPageNumbers) {
    window.hide();
    visualiza->setEnabled(false);
    imprime->setEnabled(false);
    window.show();
    EXPECT_TRUE(visualiza->isEnabled());
    EXPECT_TRUE(imprime->isEnabled());

    bool offered = false;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        offered = dialog && dialog->objectName() == QStringLiteral("PrintDialog1") &&
                  dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        modal->close();
    });
    window.configure();
    EXPECT_TRUE(offered);
}

TEST(PrintFormLayout, ComponentsCarryTheirNamesCaptionsAndShortcuts) {
    TF_Print_Form form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(form.size(), QSize(467, 199));
    for (const char* name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Panel_Separator_1",
                             "Bevel_Panel", "ToolButton7"})
        EXPECT_TRUE(form.findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Panel_ToolBar"))->height(), 37);
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("ToolButton7"))->width(), 8);

    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
    };
    for (const Button& b : {Button{"B_Visualiza", "&Visualiza", "Exibe o relatório no vídeo"},
                            Button{"B_Imprime", "&Imprime", "Imprime o relatório"},
                            Button{"B_Sair", "&Sair", "Fecha a tela"}}) {
        const auto* button = form.findChild<QToolButton*>(QString::fromLatin1(b.name));
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(button->size(), QSize(87, 26));
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    }

    const auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_TRUE(menu);
    QStringList items;
    for (const QAction* item : menu->actions())
        items << item->objectName() + QLatin1Char('=') + item->text() + QLatin1Char('/') +
                     item->shortcut().toString();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Visualiza1=&Visualiza/Ctrl+L"),
                                  QStringLiteral("Imprime1=&Imprime/Ctrl+P"),
                                  QStringLiteral("N1=/"), QStringLiteral("Sair1=&Sair/Esc")}));
}

} // namespace
