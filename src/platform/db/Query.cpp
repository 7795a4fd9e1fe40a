#include "Query.h"

#include "DataSource.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Driver.h"
#include "SqlText.h"

#include <algorithm>
#include <limits>

namespace platform::db {

QStringList parameterNames(const QString& sql) {
    QStringList names;
    for (const QString& name : positionalParameters(sql).names) {
        const bool known = std::any_of(names.begin(), names.end(), [&](const QString& other) {
            return other.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            names << name;
    }
    return names;
}

Query* namedQuery(QObject* owner, const QString& name, const QStringList& sql) {
    auto* query = new Query(owner);
    query->setObjectName(name);
    query->setSql(sql);
    return query;
}

Query::Query(QObject* owner, const QString& databaseName)
    : QObject(owner), m_databaseName(databaseName) {}

Query::~Query() {
    close();
    for (DataSource* source : std::vector<DataSource*>(m_dataSources))
        source->setDataSet(nullptr);
}

void Query::setDatabaseName(const QString& name) {
    close();
    m_databaseName = name;
}

Database& Query::database() const {
    return Database::byName(m_databaseName);
}

void Query::setSql(const QStringList& lines) {
    close();
    m_sql = lines;
    rebuildParams();
}

void Query::addSql(const QString& line) {
    close();
    m_sql << line;
    rebuildParams();
}

void Query::setSqlLine(int index, const QString& line) {
    close();
    while (m_sql.size() <= index)
        m_sql << QString();
    m_sql[index] = line;
    rebuildParams();
}

void Query::clearSql() {
    setSql({});
}

void Query::rebuildParams() {
    std::vector<Param> rebuilt;
    for (const QString& name : parameterNames(sqlText())) {
        Param param(name);
        if (const Param* old = findParam(name); old && old->bound())
            param.setValue(old->value());
        rebuilt.push_back(param);
    }
    m_params = std::move(rebuilt);
}

Param* Query::findParam(const QString& name) {
    for (Param& param : m_params)
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* param = findParam(name))
        return *param;
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
}

ParamValues Query::boundValues() const {
    ParamValues values;
    for (const Param& param : m_params) {
        if (!param.bound())
            throw DatabaseError(QStringLiteral("Parâmetro '%1' sem valor.").arg(param.name()));
        values.emplace_back(param.name(), param.value());
    }
    return values;
}

void Query::open() {
    if (m_active)
        return;
    if (beforeOpen)
        beforeOpen(*this);
    Database& db = database();
    const ParamValues values = boundValues();
    m_cursor = db.connection().query(sqlText(), values);
    m_columns = m_cursor->columns();
    m_rows.reset(static_cast<int>(m_columns.size()));
    m_active = true;
    m_openedOn = &db;
    m_openedWith = values;
    db.addDataSet(this);
    fetchRow();
    m_row = 0;
    m_eof = m_rows.rowCount() == 0;
    emit resultReset();
    if (afterOpen)
        afterOpen(*this);
    notifyDataSources();
}

void Query::execSQL() {
    close();
    const ParamValues values = boundValues();
    database().connection().execute(sqlText(), values);
}

void Query::close() {
    if (!m_active)
        return;
    m_cursor.reset();
    m_rows.reset(0);
    m_columns.clear();
    m_openedWith.clear();
    m_active = false;
    m_row = 0;
    m_eof = true;
    if (m_openedOn) {
        m_openedOn->removeDataSet(this);
        m_openedOn = nullptr;
    }
    emit resultReset();
    notifyDataSources();
}

bool Query::fetchRow() {
    if (!m_cursor)
        return false;
    if (!m_cursor->fetch(m_rows)) {
        m_cursor.reset();
        return false;
    }
    return true;
}

int Query::fetchMore(int count) {
    int fetched = 0;
    while (fetched < count && fetchRow())
        ++fetched;
    return fetched;
}

void Query::fetchAll() {
    while (fetchRow()) {
    }
}

// Fetches until row is fetched or the rows end; reading forward only, the rows passed over go.
void Query::fetchTo(int row) {
    while (row >= fetchedCount() && fetchRow())
        if (m_forwardOnly)
            m_rows.releaseBefore(fetchedCount() - 1);
}

// Runs the statement again, as it was opened, to reach rows already released. A failure leaves
// the query closed.
void Query::rewind() {
    try {
        m_cursor.reset();
        m_cursor = m_openedOn->connection().query(sqlText(), m_openedWith);
        m_columns = m_cursor->columns();
        m_rows.reset(static_cast<int>(m_columns.size()));
        m_row = 0;
        fetchRow();
        m_eof = m_rows.rowCount() == 0;
    } catch (...) {
        close();
        throw;
    }
}

void Query::setForwardOnly(bool on) {
    m_forwardOnly = on;
    if (on)
        m_rows.releaseBefore(m_row);
}

void Query::positionAt(int row) {
    m_row = row;
    if (m_forwardOnly)
        m_rows.releaseBefore(row);
    notifyDataSources();
}

void Query::first() {
    if (m_active && m_rows.firstRow() > 0)
        rewind();
    m_eof = m_rows.rowCount() == 0;
    positionAt(0);
}

void Query::next() {
    if (m_row + 1 < fetchedCount() || fetchRow()) {
        positionAt(m_row + 1);
        return;
    }
    m_eof = true;
}

void Query::prior() {
    m_eof = m_rows.rowCount() == 0;
    if (m_row > 0)
        moveTo(m_row - 1);
}

void Query::last() {
    fetchTo(std::numeric_limits<int>::max());
    m_eof = m_rows.rowCount() == 0;
    positionAt(std::max(0, fetchedCount() - 1));
}

void Query::moveTo(int row) {
    if (row < 0 || !m_active)
        return;
    if (row < m_rows.firstRow())
        rewind();
    fetchTo(row);
    if (row < fetchedCount()) {
        m_eof = false;
        positionAt(row);
    } else if (m_row < m_rows.firstRow()) {
        m_eof = true;
        positionAt(std::max(0, fetchedCount() - 1));
    }
}

bool Query::isEmpty() {
    return m_rows.rowCount() == 0;
}

qint64 Query::recordCount() {
    if (!m_active)
        return 0;
    if (allFetched())
        return fetchedCount();
    return database().connection().count(sqlText(), boundValues());
}

Field Query::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Campo de índice %1 não existe.").arg(index));
    return {this, index};
}

int Query::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<Field> Query::findField(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return Field(this, index);
}

Field Query::fieldByName(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return {this, index};
}

namespace {
[[noreturn]] void released(int row) {
    throw DatabaseError(
        QStringLiteral("A linha %1 da consulta já foi descartada pela leitura somente para a "
                       "frente; volte ao início da consulta para lê-la de novo.")
            .arg(row + 1));
}
} // namespace

Variant Query::value(int row, int column) const {
    if (row >= 0 && row < m_rows.firstRow())
        released(row);
    return m_rows.value(row, column);
}

void Query::setCachedValue(int row, int column, const Variant& value) {
    if (row >= 0 && row < m_rows.firstRow())
        released(row);
    if (row < 0 || row >= fetchedCount() || column < 0 || column >= fieldCount())
        return;
    m_rows.setValue(row, column, value);
    emit cachedValueChanged(row, column);
}

bool Query::hasWatchers() const {
    return std::any_of(m_dataSources.begin(), m_dataSources.end(),
                       [](const DataSource* source) { return source->hasListeners(); });
}

void Query::notifyDataSources() {
    for (DataSource* source : std::vector<DataSource*>(m_dataSources))
        source->notifyDataChange();
}

} // namespace platform::db
