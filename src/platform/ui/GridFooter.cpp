#include "GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace platform::ui {

GridFooter::GridFooter(QTableView* view, TextOf textOf)
    : QWidget(view), m_view(view), m_textOf(std::move(textOf)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

int GridFooter::bandHeight() const {
    return fontMetrics().height() + 8;
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::ButtonText));
    const QHeaderView* header = m_view->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = m_textOf(column);
        if (text.isEmpty())
            continue;
        const QRect cell(header->sectionViewportPosition(column) + 3, 1,
                         header->sectionSize(column) - 6, height() - 1);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

} // namespace platform::ui
