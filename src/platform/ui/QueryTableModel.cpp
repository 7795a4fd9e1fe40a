#include "QueryTableModel.h"

#include "ExceptionRoute.h"
#include "platform/db/Query.h"

namespace platform::ui {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {
    m_source.onDataChange = [this](db::DataSource&) {
        if (!m_query || !m_query->active())
            return;
        announceFetchedRows();
        emit queryRowChanged(m_query->recNo());
    };
}

void QueryTableModel::setQuery(db::Query* query) {
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_query = query;
    m_source.setDataSet(query);
    if (query) {
        m_connections << connect(query, &db::Query::resultReset, this,
                                 &QueryTableModel::resetFromQuery);
        m_connections << connect(query, &db::Query::cachedValueChanged, this,
                                 &QueryTableModel::onCachedValueChanged);
        m_connections << connect(query, &QObject::destroyed, this, [this] {
            m_source.setDataSet(nullptr);
            resetFromQuery();
        });
    }
    resetFromQuery();
}

void QueryTableModel::setColumns(const QList<GridColumn>& columns) {
    m_autoColumns = columns.isEmpty();
    if (m_autoColumns) {
        resetFromQuery();
        return;
    }
    beginResetModel();
    m_columns = columns;
    rebindFields();
    endResetModel();
    emit columnsChanged();
}

void QueryTableModel::setColumnField(int column, const QString& fieldName) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].fieldName = fieldName;
    m_columns[column].caption = fieldName;
    rebindFields();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void QueryTableModel::setColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryTableModel::setColumnVisible(int column, bool visible) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].visible = visible;
    emit columnsChanged();
}

int QueryTableModel::fieldIndex(int column) const {
    if (column < 0 || column >= static_cast<int>(m_fieldOf.size()))
        return -1;
    return m_fieldOf[column];
}

db::Variant QueryTableModel::cellValue(int row, int column) const {
    const int field = fieldIndex(column);
    if (!m_query || field < 0 || row < 0 || row >= m_rows)
        return db::Variant::null();
    return m_query->value(row, field);
}

void QueryTableModel::resetFromQuery() {
    beginResetModel();
    const bool active = m_query && m_query->active();
    if (m_autoColumns) {
        m_columns.clear();
        if (active)
            for (const QString& name : m_query->fieldNames())
                m_columns.append(GridColumn{.name = name, .fieldName = name, .caption = name});
    }
    if (active && m_query->fetchedCount() < kFetchBatch)
        guarded(this, [this] { m_query->fetchMore(kFetchBatch - m_query->fetchedCount()); });
    m_rows = active ? m_query->fetchedCount() : 0;
    rebindFields();
    endResetModel();
    emit columnsChanged();
}

void QueryTableModel::rebindFields() {
    m_fieldOf.assign(m_columns.size(), -1);
    if (!m_query || !m_query->active())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].fieldName.isEmpty())
            m_fieldOf[i] = m_query->fieldIndex(m_columns[i].fieldName);
}

void QueryTableModel::announceFetchedRows() {
    const int fetched = m_query && m_query->active() ? m_query->fetchedCount() : 0;
    if (fetched <= m_rows)
        return;
    beginInsertRows({}, m_rows, fetched - 1);
    m_rows = fetched;
    endInsertRows();
}

void QueryTableModel::onCachedValueChanged(int row, int field) {
    if (row >= m_rows)
        return;
    for (int column = 0; column < static_cast<int>(m_fieldOf.size()); ++column)
        if (m_fieldOf[column] == field)
            emit dataChanged(index(row, column), index(row, column));
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const GridColumn& column = m_columns[index.column()];
    const db::Variant value = cellValue(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return column.checkBox ? QVariant() : QVariant(value.toString());
    case Qt::CheckStateRole:
        if (!column.checkBox)
            return {};
        return value.toString() == column.checkedValue ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (column.checkBox)
            return int(Qt::AlignCenter);
        return int((value.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const GridColumn& column = m_columns[index.column()];
    const bool checked = value.toInt() == Qt::Checked;
    const QString text = checked ? column.checkedValue : column.uncheckedValue;
    bool numeric = false;
    const int number = text.toInt(&numeric);
    m_query->setCachedValue(index.row(), fieldIndex(index.column()),
                            numeric ? db::Variant(number) : db::Variant(text));
    return true;
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& column = m_columns[index.column()];
    if (column.checkBox && column.editable && fieldIndex(index.column()) >= 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return int(m_columns[section].headerAlignment);
    return {};
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !m_query || !m_query->active())
        return false;
    return m_query->fetchedCount() > m_rows || !m_query->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    guarded(this, [this] {
        if (m_query->fetchedCount() == m_rows)
            m_query->fetchMore(kFetchBatch);
    });
    announceFetchedRows();
}

} // namespace platform::ui
