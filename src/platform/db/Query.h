#pragma once

#include "Driver.h"
#include "Field.h"
#include "Param.h"
#include "RowStore.h"
#include "Variant.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Cursor;
class Database;
class DataSource;

// A statement on a named database with named parameters and the rows it fetched.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* owner = nullptr,
                   const QString& databaseName = QStringLiteral("Data_Base"));
    ~Query() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);
    Database& database() const;

    // The statement, kept as lines; every change rebuilds the parameter list.
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setSql(const QStringList& lines);
    void addSql(const QString& line);
    void setSqlLine(int index, const QString& line);
    void clearSql();

    // Parameters in order of first appearance; names match in any letter case.
    std::vector<Param>& params() { return m_params; }
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    void open();
    void execSQL();
    void close();
    bool active() const { return m_active; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool isEmpty();
    // 0-based index of the current row.
    int recNo() const { return m_row; }
    // Reading forward only, going past the last row leaves the query on it, at its end.
    void moveTo(int row);
    // All rows of the result; counted on the server while rows remain unfetched.
    qint64 recordCount();

    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    QStringList fieldNames() const { return m_columns; }
    Field field(int index) const;
    Field fieldByName(const QString& name) const;
    std::optional<Field> findField(const QString& name) const;
    int fieldIndex(const QString& name) const;

    // Row access for grids and reports; fetches on demand.
    int fetchedCount() const { return m_rows.rowCount(); }
    bool allFetched() const { return m_cursor == nullptr; }
    int fetchMore(int count);
    void fetchAll();
    // A row released by forward-only reading is refused with a DatabaseError.
    Variant value(int row, int column) const;
    // Edits kept in the local copy only; nothing is written to the server.
    void setCachedValue(int row, int column, const Variant& value);

    // Forward-only reading: the rows behind the current one are released as it moves on (rows
    // ahead stay readable). Going back to a released row (first, prior, moveTo) runs the
    // statement again with the values it was opened with and reads forward to it. The setting
    // outlives close and open.
    bool forwardOnly() const { return m_forwardOnly; }
    void setForwardOnly(bool on);
    // The first row held: rows before it were released.
    int firstHeldRow() const { return m_rows.firstRow(); }
    int heldRows() const { return m_rows.retainedRows(); }
    std::size_t rowsMemoryUse() const { return m_rows.memoryUse(); }
    // A grid or control follows the query's rows through a data source.
    bool hasWatchers() const;

    std::function<void(Query&)> beforeOpen;
    std::function<void(Query&)> afterOpen;

signals:
    // The rows were replaced (opened, before afterOpen runs) or dropped (closed): views start over.
    void resultReset();
    // A value of the local copy changed through setCachedValue.
    void cachedValueChanged(int row, int column);

private:
    friend class DataSource;
    friend class Database;
    void rebuildParams();
    ParamValues boundValues() const;
    bool fetchRow();
    void fetchTo(int row);
    void rewind();
    void positionAt(int row);
    void notifyDataSources();

    QString m_databaseName;
    QStringList m_sql;
    std::vector<Param> m_params;
    ParamValues m_openedWith;
    bool m_active = false;
    bool m_forwardOnly = false;
    QStringList m_columns;
    RowStore m_rows;
    std::unique_ptr<Cursor> m_cursor;
    Database* m_openedOn = nullptr;
    int m_row = 0;
    bool m_eof = true;
    std::vector<DataSource*> m_dataSources;
};

// A query called name with the statement sql on the default database, owned by owner.
Query* namedQuery(QObject* owner, const QString& name, const QStringList& sql = {});

// Parameter names of an Oracle statement (":name", ":1"), outside strings and comments.
QStringList parameterNames(const QString& sql);

} // namespace platform::db
