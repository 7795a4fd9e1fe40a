#include "C_Single_Form5.h"

#include "EnterAsTab.h"
#include "FormToolBar.h"
#include "FormWindow.h"
#include "KeyPreview.h"
#include "ToolBarPictures.h"
#include "platform/ui/ExceptionRoute.h"

#include <QMenu>
#include <QToolButton>

using platform::ui::connectGuarded;

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent),
      B_Sair(Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a tela"), forms::pictureSair(), 65)),
      PopupMenu3(new QMenu(this)), Sair1(new QAction(QStringLiteral("&Sair"), this)) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setSizeable(true);

    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    PopupMenu3->addAction(Sair1);
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });
    connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(Sair1); });
    new forms::KeyPreview(
        this, [this](QObject* sender, QKeyEvent* key) { return FormKeyPress(sender, key); });
    FormCreate();
}

void TF_Single_Form5::FormCreate() {
    forms::processPendingMessages();
}

bool TF_Single_Form5::FormKeyPress(QObject* Sender, QKeyEvent* Key) {
    if (!forms::enterMovesFocus(Sender, *Key, forms::EnterInText::NewLine))
        return false;
    focusNextChild();
    return true;
}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    B_Sair->click();
}
