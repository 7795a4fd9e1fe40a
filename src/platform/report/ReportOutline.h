#pragma once

#include <QPointer>
#include <QTreeWidget>

namespace platform::report {

class ReportPages;

// The outline beside a report's page: a node per generated page and, under it, a node per
// group header printed on that page ("Família: 1 - Matérias-primas"). It fills as pages are
// generated, from what the generator noted on each page, without reading pages back; clicking
// a node shows that place.
class ReportOutline : public QTreeWidget {
    Q_OBJECT
public:
    explicit ReportOutline(ReportPages& pages, QWidget* parent = nullptr);

private:
    void addPage(int number);
    void showPlace(QTreeWidgetItem* item);

    QPointer<ReportPages> m_pages;
};

} // namespace platform::report
