#pragma once

#include "GridColumn.h"
#include "GridSummary.h"

#include <QColor>
#include <QList>
#include <QTableView>
#include <functional>
#include <optional>

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace platform::ui {

class GridFooter;
class QueryTableModel;

struct CellColors {
    QColor text;
    QColor background;
};

// Colours of one cell as it is drawn; nothing keeps the view's own colours.
using CustomDrawCell = std::function<std::optional<CellColors>(int row, int column, bool selected)>;

// A read-only grid over a query: bold clickable titles, rows fetched as the view scrolls, the
// query's current row kept in step with the view's, check-box columns, custom cell colours and
// footer summaries.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    QueryTableModel* gridModel() const { return m_model; }
    void setQuery(db::Query* query);
    // Shows the data set of the source (bound once, as the source holds it now).
    void setDataSource(db::DataSource* source);
    db::Query* query() const;

    // Fixed columns; an empty list makes one column per field at each opening.
    void setColumns(const QList<GridColumn>& columns);
    void setColumnVisible(int column, bool visible);
    // On: the columns share the view's width, except check-box columns. Off: each keeps its
    // own width (automatic columns are fitted to their content at each opening). Either way
    // the last column takes the width left over.
    void setAutoColumnWidths(bool on);
    bool autoColumnWidths() const { return m_autoWidths; }
    void fitColumnsToContent();

    void setCustomDrawCell(CustomDrawCell draw) { m_customDraw = std::move(draw); }
    // The colours the cell is drawn with now, or nothing for the view's own.
    std::optional<CellColors> cellColors(int row, int column) const;
    std::optional<CellColors> cellColors(int row, int column, bool selected) const;

    void setFooterSummaries(const QList<GridSummary>& summaries);
    QString footerText(int column) const;

    // The text an empty grid shows (a built-in text of the localizer).
    static QString noDataText();

signals:
    void titleClicked(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumnSettings();
    void applyResizeModes();
    void followQueryRow(int row);
    void refreshFooter();

    QueryTableModel* m_model;
    GridFooter* m_footer;
    CustomDrawCell m_customDraw;
    QList<GridSummary> m_summaries;
    QList<QString> m_footerTexts;
    bool m_autoWidths = false;
    bool m_following = false;
};

} // namespace platform::ui
