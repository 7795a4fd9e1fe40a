#include "ReportOutline.h"

#include "ReportPages.h"

#include <QHeaderView>

namespace platform::report {

namespace {
constexpr int kPageRole = Qt::UserRole;
constexpr int kTopRole = Qt::UserRole + 1; // millimetres from the top of the page; -1: the page
} // namespace

ReportOutline::ReportOutline(ReportPages& pages, QWidget* parent)
    : QTreeWidget(parent), m_pages(&pages) {
    setObjectName(QStringLiteral("Estrutura"));
    setAccessibleName(QStringLiteral("Estrutura do relatório"));
    setAccessibleDescription(QStringLiteral("Páginas e grupos; Enter mostra o lugar"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setFocusPolicy(Qt::NoFocus);
    connect(&pages, &ReportPages::pageGenerated, this, &ReportOutline::addPage);
    connect(this, &QTreeWidget::itemClicked, this, &ReportOutline::showPlace);
}

void ReportOutline::addPage(int number) {
    if (number == 1) // a new generation
        clear();
    auto* page = new QTreeWidgetItem(this, {QStringLiteral("Página %1").arg(number)});
    page->setData(0, kPageRole, number);
    page->setData(0, kTopRole, -1.0);
    for (const OutlineItem& entry : m_pages->outline(number)) {
        auto* header = new QTreeWidgetItem(page, {entry.text});
        header->setData(0, kPageRole, number);
        header->setData(0, kTopRole, double(entry.y));
        header->setToolTip(0, entry.text);
    }
}

void ReportOutline::showPlace(QTreeWidgetItem* item) {
    if (!item || !m_pages)
        return;
    m_pages->gotoPage(item->data(0, kPageRole).toInt());
    const double top = item->data(0, kTopRole).toDouble();
    if (top >= 0)
        m_pages->showTop(top);
}

} // namespace platform::report
