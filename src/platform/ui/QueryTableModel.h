#pragma once

#include "GridColumn.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <vector>

namespace platform::ui {

// The rows of a query as a table. Rows are announced as the query fetches them, so a view
// asks for more (canFetchMore/fetchMore) only as it scrolls: a large result opens at once.
// Without fixed columns, each opening of the query makes one column per field.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 256;

    explicit QueryTableModel(QObject* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return m_query; }

    // Fixed columns; an empty list returns to one column per field.
    void setColumns(const QList<GridColumn>& columns);
    bool autoColumns() const { return m_autoColumns; }
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int index) const { return m_columns.at(index); }
    void setColumnField(int column, const QString& fieldName);
    void setColumnCaption(int column, const QString& caption);
    void setColumnVisible(int column, bool visible);
    // Index of the query field shown in the column, or -1.
    int fieldIndex(int column) const;
    db::Variant cellValue(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Column settings changed (also after an opening rebuilt automatic columns).
    void columnsChanged();
    // The query's current row moved.
    void queryRowChanged(int row);

private:
    void resetFromQuery();
    void announceFetchedRows();
    void rebindFields();
    void onCachedValueChanged(int row, int field);

    QPointer<db::Query> m_query;
    db::DataSource m_source;
    QList<GridColumn> m_columns;
    bool m_autoColumns = true;
    std::vector<int> m_fieldOf;
    int m_rows = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace platform::ui
