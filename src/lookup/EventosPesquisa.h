#pragma once

#include "ComponentesPesquisa.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/GridView.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace lookup {

// Wiring every pick list shares: each dialog has handlers named after the buttons and menu items
// they serve, and every handler runs guarded.

// B_OK, B_Cancela and the items of the form's menu.
template <class Dialogo>
void ligaComandos(Dialogo* dialog, QToolButton* ok, QToolButton* cancela,
                  const MenuPrincipal& menu) {
    using platform::ui::connectGuarded;
    connectGuarded(ok, &QToolButton::clicked, dialog, [dialog](auto&&...) { dialog->B_OKClick(); });
    connectGuarded(cancela, &QToolButton::clicked, dialog,
                   [dialog](auto&&...) { dialog->B_CancelaClick(); });
    connectGuarded(menu.OK1, &QAction::triggered, dialog,
                   [dialog](auto&&...) { dialog->OK1Click(); });
    connectGuarded(menu.Cancela1, &QAction::triggered, dialog,
                   [dialog](auto&&...) { dialog->Cancela1Click(); });
    connectGuarded(menu.Pesquisar1, &QAction::triggered, dialog,
                   [dialog](auto&&...) { dialog->Pesquisar1Click(); });
}

// The grid DBGrid1: a double click accepts the row, a title click sorts by the column.
template <class Dialogo> void ligaDBGrid1(Dialogo* dialog, platform::ui::GridView* grid) {
    using platform::ui::connectGuarded;
    connectGuarded(grid, &QAbstractItemView::doubleClicked, dialog,
                   [dialog](auto&&...) { dialog->DBGrid1DblClick(); });
    connectGuarded(grid, &platform::ui::GridView::titleClicked, dialog,
                   [dialog](int column) { dialog->DBGrid1TitleClick(column); });
}

// Enter, Esc and F3 that no control took are the shortcuts of the form's menu: accept, cancel
// and, while the search is enabled, search. False for any other key.
template <class Dialogo>
bool teclaDoMenu(Dialogo* dialog, const QKeyEvent* event, const MenuPrincipal& menu) {
    using platform::ui::guarded;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded(dialog, [dialog] { dialog->OK1Click(); });
        return true;
    case Qt::Key_Escape:
        guarded(dialog, [dialog] { dialog->Cancela1Click(); });
        return true;
    case Qt::Key_F3:
        if (menu.Pesquisar1->isEnabled())
            guarded(dialog, [dialog] { dialog->Pesquisar1Click(); });
        return true;
    default:
        return false;
    }
}

// Enter in the search box runs the search through the box's own menu item, Localizar1. False for
// any other event.
template <class Dialogo>
bool enterNaBusca(Dialogo* dialog, const QObject* watched, const QEvent* event,
                  const QLineEdit* busca) {
    if (watched != busca || !teclaEnter(event))
        return false;
    platform::ui::guarded(dialog, [dialog] { dialog->Localizar1Click(); });
    return true;
}

} // namespace lookup
