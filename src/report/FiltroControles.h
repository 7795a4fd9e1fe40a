#pragma once

#include <QString>

class QFont;
class QLabel;
class QToolButton;
class QWidget;
class TNumEdit;

// The recurring pieces of the filter window's rows, placed in pixels of the window's client area
// (whose first 37 pixels the toolbar takes).
namespace FiltroControles {

// "MS Sans Serif" 8 points; where it is missing, a sans font of Arial's metrics (Liberation Sans)
// rather than the wider default, so that the captions fit the places the window gives them.
QFont fonte(bool bold = false);

// Places a control by its position in the client area; a height of 0 keeps its own height.
void place(QWidget* control, int left, int top, int width, int height);

// A caption whose right edge stays where the window puts it, whatever the text's width.
QLabel* rotulo(QWidget* area, const QString& name, const QString& caption, int left, int top,
               int width);
// A description in bold navy, reading "<Todos>" at first; it takes the row's remaining width.
QLabel* descricao(QWidget* area, const QString& name, int left, int top);
// A flat 21 x 21 button with a magnifying glass that never takes the focus.
QToolButton* botaoPesquisa(QWidget* area, const QString& name, int left, int top);
// A code field: right-aligned whole numbers with thousands separators, 80 x 21.
// What a screen reader says of a field: its name and what it takes; the caption (when there is
// one) becomes its buddy.
void nomeia(QWidget* campo, QLabel* rotulo, const QString& nome, const QString& descricao = {});

TNumEdit* campoCodigo(QWidget* area, const QString& name, int left, int top);

} // namespace FiltroControles
