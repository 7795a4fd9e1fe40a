#pragma once

#include <QString>
#include <initializer_list>

class QFrame;
class QToolButton;
class QWidget;

namespace lookup {

// The pieces of the tool bars at the top of the pick lists.

// The white panel Panel_ToolBar.
QFrame* criaBarraFerramentas(QWidget* dialog);
// A vertical line between groups of buttons.
QFrame* criaDivisor(QWidget* parent, const QString& name);
// B_Localiza: disabled until there is a search text.
QToolButton* criaBotaoLocaliza(QWidget* parent);
// B_Tabela: kept hidden, it has no handler.
QToolButton* criaBotaoTabela(QWidget* parent);
// Lines the widgets up from the left of the bar.
void enfileiraBotoes(QWidget* bar, std::initializer_list<QWidget*> widgets);

} // namespace lookup
