#include "C_Print_Form.h"

#include "EnterAsTab.h"
#include "FormToolBar.h"
#include "FormWindow.h"
#include "KeyPreview.h"
#include "TemPermissao.h"
#include "ToolBarPictures.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/SilentAbort.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QToolButton>

using platform::ui::connectGuarded;

namespace {
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption,
                  const QKeySequence& shortcut) {
    auto* item = new QAction(caption, menu->parent());
    item->setObjectName(name);
    item->setShortcut(shortcut);
    menu->addAction(item);
    static_cast<QWidget*>(menu->parent())->addAction(item); // the shortcut works on the window
    return item;
}
} // namespace

TF_Print_Form::TF_Print_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Panel_ToolBar(new forms::FormToolBar(this, 87)), PopupMenu1(new QMenu(this)),
      EventoVisualizaFilho([this](QObject* Sender) { B_VisualizaClick(Sender); }),
      EventoImprimeFilho([this](QObject* Sender) { B_ImprimeClick(Sender); }) {
    setObjectName(QStringLiteral("F_Print_Form"));
    setWindowTitle(QStringLiteral("Relatorio"));
    forms::applyFormFont(this);
    forms::layOutToolBar(this, Panel_ToolBar);
    setClientSize(QSize(467, 199));

    B_Visualiza = Panel_ToolBar->addButton(
        QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
        QStringLiteral("Exibe o relatório no vídeo"), forms::pictureVisualiza());
    B_Imprime =
        Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprime o relatório"), forms::pictureImprime());
    Panel_ToolBar->addDivider(QStringLiteral("ToolButton7"), 8);
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fecha a tela"), forms::pictureSair());

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Visualiza1 = menuItem(PopupMenu1, QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                          QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = menuItem(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = menuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                     QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });
    new forms::KeyPreview(
        this, [this](QObject* sender, QKeyEvent* key) { return FormKeyPress(sender, key); });
    FormCreate();
}

TF_Print_Form::~TF_Print_Form() = default;

// The buttons run the derived window's handlers only through the guard.
void TF_Print_Form::FormCreate() {
    forms::processPendingMessages();
    connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                   [this](bool) { ClickVisualiza(B_Visualiza); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this,
                   [this](bool) { ClickImprime(B_Imprime); });
    BotaoClicado = false;
}

void TF_Print_Form::FormShow() {
    B_Imprime->setEnabled(TemPermissao(QStringLiteral("print"), objectName()));
    B_Visualiza->setEnabled(TemPermissao(QStringLiteral("print"), objectName()));
}

bool TF_Print_Form::FormKeyPress(QObject* Sender, QKeyEvent* Key) {
    if (!forms::enterMovesFocus(Sender, *Key, forms::EnterInText::NextControl))
        return false;
    focusNextChild();
    return true;
}

void TF_Print_Form::B_VisualizaClick(QObject*) {}

void TF_Print_Form::B_ImprimeClick(QObject*) {}

void TF_Print_Form::B_SairClick(QObject*) {
    close();
}

void TF_Print_Form::B_ConfiguraClick(QObject*) {
    if (!PrintDialog1) {
        printer = std::make_unique<QPrinter>();
        PrintDialog1 = new QPrintDialog(printer.get(), this);
        PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
        PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    PrintDialog1->exec();
}

void TF_Print_Form::ClickVisualiza(QObject* Sender) {
    runGuarded(Sender, EventoVisualizaFilho);
}

void TF_Print_Form::ClickImprime(QObject* Sender) {
    runGuarded(Sender, EventoImprimeFilho);
}

// The focused field finishes its edit (its exit handler runs) before the action reads it; a
// second action while one runs is cancelled without a word.
void TF_Print_Form::runGuarded(QObject* Sender, const TNotifyEvent& handler) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (BotaoClicado)
        throw platform::ui::SilentAbort();
    BotaoClicado = true;
    try {
        if (handler)
            handler(Sender);
    } catch (...) {
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

void TF_Print_Form::setClientSize(QSize size) {
    forms::setClientSize(this, size, false);
}

void TF_Print_Form::setClientWidget(QWidget* client) {
    forms::setClientWidget(this, client);
}

void TF_Print_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (forms::ownShow(this, event, placed))
        FormShow();
}
