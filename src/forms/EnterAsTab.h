#pragma once

class QKeyEvent;
class QObject;
class QWidget;

namespace forms {

// What Enter does in a memo and in the cell area of a cell grid.
enum class EnterInText { NewLine, NextControl };

// The Enter-as-Tab rule of the base windows for a key meant for the control `sender`. Returns
// true when the window must consume the key and move the focus to the next control. In a data
// grid Enter first moves the current column one to the right (wrapping) and then passes on.
bool enterMovesFocus(QObject* sender, const QKeyEvent& key, EnterInText inText);

// Marks a grid whose cell area keeps Enter for itself, like a memo (the grids with footer
// summaries); an unmarked item view is a data grid.
void markCellGrid(QWidget* grid);

} // namespace forms
