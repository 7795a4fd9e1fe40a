#include "EnterAsTab.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace forms {

namespace {

constexpr char cellGridProperty[] = "korvaCellGrid";

enum class Target { DataGrid, Memo, CellGrid, Other };

bool isEnter(const QKeyEvent& key) {
    const auto others = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == 0;
}

// A grid's cell editor counts as the grid.
Target targetOf(QObject* sender) {
    if (qobject_cast<QPlainTextEdit*>(sender) || qobject_cast<QTextEdit*>(sender))
        return Target::Memo;
    for (QObject* o = sender; o && o->isWidgetType(); o = o->parent()) {
        if (o->property(cellGridProperty).toBool())
            return Target::CellGrid;
        if (qobject_cast<QAbstractItemView*>(o))
            return Target::DataGrid;
        if (static_cast<QWidget*>(o)->isWindow())
            break;
    }
    return Target::Other;
}

QAbstractItemView* gridOf(QObject* sender) {
    for (QObject* o = sender; o; o = o->parent())
        if (auto* view = qobject_cast<QAbstractItemView*>(o))
            return view;
    return nullptr;
}

// The next column in the order the user sees, skipping hidden ones; after the last, the first.
int nextColumn(const QAbstractItemView& view, int column) {
    const int count = view.model()->columnCount(view.rootIndex());
    const auto* table = qobject_cast<const QTableView*>(&view);
    if (!table)
        return (column + 1) % count;
    const QHeaderView* header = table->horizontalHeader();
    int visual = header->visualIndex(column);
    for (int step = 0; step < count; ++step) {
        visual = (visual + 1) % count;
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return column;
}

void moveToNextColumn(QAbstractItemView& view) {
    if (!view.model() || view.model()->columnCount(view.rootIndex()) == 0)
        return;
    const QModelIndex current = view.currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? nextColumn(view, current.column()) : 0;
    view.setCurrentIndex(view.model()->index(row, column, view.rootIndex()));
}

} // namespace

bool enterMovesFocus(QObject* sender, const QKeyEvent& key, EnterInText inText) {
    if (!isEnter(key))
        return false;
    switch (targetOf(sender)) {
    case Target::DataGrid:
        moveToNextColumn(*gridOf(sender));
        return false;
    case Target::Memo:
    case Target::CellGrid:
        return inText == EnterInText::NextControl;
    case Target::Other:
        return true;
    }
    return true;
}

void markCellGrid(QWidget* grid) {
    grid->setProperty(cellGridProperty, true);
}

} // namespace forms
