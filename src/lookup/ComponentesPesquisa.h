#pragma once

#include "ClausulaPesquisa.h"

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QDialog;
class QEvent;
class QFrame;
class QLineEdit;
class QMenu;
class QObject;
class QRadioButton;
class QToolButton;
class QWidget;

namespace lookup {

// The operators of the search, in the order of the single-pick dialogs.
QStringList operadoresPesquisa();

// Names the dialog, gives it the pick lists' caption and makes the owner free it: as its parent
// when the owner is a widget, otherwise when the owner is destroyed.
void iniciaDialogo(QDialog* dialog, const QString& name, QObject* owner);

QFrame* criaPainel(QWidget* parent, const QString& name);
// A flat button of the base windows (forms::FlatButton): navy bold, 26 pixels high.
QToolButton* criaBotaoPlano(QWidget* parent, const QString& name, const QString& caption,
                            const QIcon& picture = {});
// A menu item; its shortcut is shown in the menu, the dialogs route the keys themselves.
QAction* criaItemMenu(QMenu* menu, const QString& name, const QString& caption,
                      const QKeySequence& keys = {});
// Shows the menu as the widget's context menu.
void usaMenuDeContexto(QWidget* widget, QMenu* menu);

// The form's popup menu: search, divider, OK (Enter), Cancel (Esc).
struct MenuPrincipal {
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* N1;
    QAction* OK1;
    QAction* Cancela1;
};
MenuPrincipal criaMenuPrincipal(QWidget* parent, const QString& pesquisarCaption);

// The search panel's popup menu: one item that runs the search (Enter).
struct MenuBusca {
    QMenu* PopupMenu2;
    QAction* localizar;
};
MenuBusca criaMenuBusca(QWidget* parent, const QString& itemName, const QString& caption);

// Stacks the panels from the top, edge to edge; preenche takes the height left over.
void empilhaPaineis(QWidget* form, std::initializer_list<QWidget*> paineis, QWidget* preenche);

// Column list, operator list, search text and the three case options.
struct CamposBusca {
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    ModoCaixa modo() const;
    CondicaoPesquisa condicao() const;
};
CamposBusca criaCamposBusca(QWidget* parent, const QStringList& operadores);
// Places the dialog over the middle of the window that opens it (the active one), inside that
// window's screen: the dialogs' owner is the module's hidden application window.
void centraSobreQuemAbriu(QDialog* dialog);

// A caption for a field, its buddy: what a screen reader says of the field.
QLabel* legenda(QWidget* parent, const QString& texto, QWidget* campo);
// Lays the fields out on the panel: column, operator, text (and the button) above the case options.
void dispoeCamposBusca(QWidget* panel, const CamposBusca& campos, QWidget* botao);

// The keyboard's way through a pick list: Tab from the search text to the fields between (in
// their order) and on to the grid; Up, Down, Page Up and Page Down in the search text move the
// grid's current row.
void ligaBuscaAGrade(QLineEdit* busca, std::initializer_list<QWidget*> entre,
                     QAbstractItemView* grade);

// A key press of Enter or Return: the key of the search boxes' own menu item.
bool teclaEnter(const QEvent* event);

// Selects item posicao (counted from 1), or none when it is outside the list.
void selecionaItem(QComboBox* combo, int posicao);
// Removes an item; removing the selected item leaves the list without a selection.
void removeItem(QComboBox* combo, int index);

} // namespace lookup
