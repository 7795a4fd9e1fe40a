/*
 * Runs statements on SQLite handles, either opened through the driver or adopted from the caller.
 * The dialect, when there is one, turns a statement into steps; query() runs all but the last at
 * once and hands the last to a cursor, which steps it once per fetch() and adds the row to a
 * RowStore. Prepared statements are cached by text and lent out through StatementLease, whose end
 * resets them for the next run. Cursors hold leases that point into the connection's cache, so
 * they must be destroyed before the connection.
 */
#include "SqliteDriver.h"

#include "DatabaseError.h"
#include "RowStore.h"

#include <deque>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace platform::db {

namespace {

using DialectPtr = std::shared_ptr<const SqlDialect>;

// SQLite's message in the server's wording.
QString serverError(sqlite3* db, const DialectPtr& dialect, bool preparing) {
    // The message belongs to the handle's latest call, so it is copied before another call can
    // replace it.
    const std::string message = sqlite3_errmsg(db);
    return QString::fromStdString(dialect ? dialect->serverError(message, preparing) : message);
}

DatabaseError failure(sqlite3* db, const DialectPtr& dialect, bool preparing) {
    return DatabaseError(serverError(db, dialect, preparing), sqlite3_extended_errcode(db));
}

void check(sqlite3* db, int rc, const DialectPtr& dialect) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw failure(db, dialect, false);
}

void bindValue(sqlite3_stmt* stmt, int index, const Variant& value) {
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case VarType::String:
    case VarType::WideString: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, as the local bytes are gone before the
        // statement is stepped.
        sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case VarType::Blob: {
        const QByteArray blob = value.toBlob();
        sqlite3_bind_blob(stmt, index, blob.constData(), static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    default:
        // Booleans and whole numbers of each width bind as 64-bit integers.
        sqlite3_bind_int64(stmt, index, value.toInt64());
    }
}

void bindAll(sqlite3_stmt* stmt, const ParamValues& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        // SQLite returns the name with its prefix, which raw + 1 drops. A plain '?' has no name
        // and is looked up by its position, so the first one needs a value named '1'.
        const char* raw = sqlite3_bind_parameter_name(stmt, i);
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString::number(i);
        const Variant* value = nullptr;
        // There is no early exit: of several values with one name, the last counts. Values the
        // statement does not mention are ignored, which lets each translated step bind from the
        // same list.
        for (const auto& [paramName, paramValue] : params)
            if (paramName.compare(name, Qt::CaseInsensitive) == 0)
                value = &paramValue;
        if (!value)
            throw DatabaseError(QStringLiteral("Parâmetro '%1' sem valor.").arg(name));
        bindValue(stmt, i, *value);
    }
}

// Integers keep the narrowest of the two widths the module reads; DATE columns read as dates.
void addColumn(RowStore& rows, sqlite3_stmt* stmt, int column, bool isDate) {
    // SQLite types each value rather than each column, so rows of one column can arrive with
    // different tags.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        rows.add(Variant::null());
        return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        // Outside DATE columns, 5 is kept as an int, while 3000000000 exceeds that range and is
        // kept as a 64-bit value.
        if (isDate)
            rows.add(Variant::dateTime(static_cast<double>(v)));
        else if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            rows.add(Variant(static_cast<int>(v)));
        else
            rows.add(Variant(static_cast<std::int64_t>(v)));
        return;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        rows.add(isDate ? Variant::dateTime(v) : Variant(v));
        return;
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        rows.add(Variant(QByteArray(data, sqlite3_column_bytes(stmt, column))));
        return;
    }
    default: {
        // The text is fetched before its length, since that call may convert the value to UTF-8
        // and so change the byte count. Text in a DATE column stays text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        rows.addText(text, sqlite3_column_bytes(stmt, column));
        return;
    }
    }
}

// A prepared statement borrowed from the connection's cache for the life of one run.
class StatementLease {
public:
    StatementLease() = default;
    // A null inUse marks a statement outside the cache, which the lease then owns and finalizes.
    StatementLease(sqlite3_stmt* stmt, bool* inUse) : m_stmt(stmt), m_inUse(inUse) {}
    StatementLease(StatementLease&& other) noexcept { *this = std::move(other); }
    // Swapping leaves the old statement with other, whose destructor releases it. The move
    // constructor starts from nulls, so there other ends up empty.
    StatementLease& operator=(StatementLease&& other) noexcept {
        std::swap(m_stmt, other.m_stmt);
        std::swap(m_inUse, other.m_inUse);
        return *this;
    }
    ~StatementLease() {
        if (!m_stmt)
            return;
        // A reset alone would keep the bound values, and their copies, until the next run.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        if (m_inUse)
            *m_inUse = false;
        else
            sqlite3_finalize(m_stmt);
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool* m_inUse = nullptr;
};

// Reads the rows of one statement as they are asked for. Nothing is stepped on construction, so
// errors met while running that statement appear in fetch(), not in query().
class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3* db, DialectPtr dialect, StatementLease lease)
        : m_db(db), m_dialect(std::move(dialect)), m_lease(std::move(lease)) {
        sqlite3_stmt* stmt = m_lease.get();
        const int count = sqlite3_column_count(stmt);
        for (int i = 0; i < count; ++i) {
            m_columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
            // SQLite gives no declared type for an expression, so a computed date comes back as a
            // plain number or text.
            const char* type = sqlite3_column_decltype(stmt, i);
            m_isDate.push_back(type && QByteArray(type).toUpper().startsWith("DATE"));
        }
    }

    QStringList columns() const override { return m_columns; }

    bool fetch(RowStore& rows) override {
        // Stepping a finished statement again would start it over, so the end is remembered.
        if (m_done)
            return false;
        sqlite3_stmt* stmt = m_lease.get();
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            m_done = true;
            return false;
        }
        check(m_db, rc, m_dialect);
        for (int i = 0; i < m_columns.size(); ++i)
            addColumn(rows, stmt, i, m_isDate[i]);
        // The store must have been reset to this cursor's column count, or endRow() throws.
        rows.endRow();
        return true;
    }

private:
    sqlite3* m_db;
    DialectPtr m_dialect;
    StatementLease m_lease;
    QStringList m_columns;
    std::vector<bool> m_isDate;
    bool m_done = false;
};

class SqliteConnection : public Connection {
public:
    SqliteConnection(sqlite3* db, std::shared_ptr<const SqlDialect> dialect,
                     SqliteDriver::Closer closer = {})
        : m_db(db), m_dialect(std::move(dialect)), m_closer(std::move(closer)) {}

    // Statements are finalized before the handle is closed. An adopted handle comes without a
    // closer and stays open for its owner.
    ~SqliteConnection() override {
        for (auto& entry : m_cache)
            sqlite3_finalize(entry.stmt);
        if (m_closer)
            m_closer(m_db);
    }

    std::unique_ptr<Cursor> query(const QString& sql, const ParamValues& params) override {
        const std::vector<std::string> steps = translate(sql);
        // Earlier steps run to completion here; the last is only prepared and bound. The
        // translation must yield at least one statement.
        for (size_t i = 0; i + 1 < steps.size(); ++i)
            run(steps[i], params);
        StatementLease lease = prepare(steps.back());
        bindAll(lease.get(), params);
        return std::make_unique<SqliteCursor>(m_db, m_dialect, std::move(lease));
    }

    void execute(const QString& sql, const ParamValues& params) override {
        for (const std::string& step : translate(sql))
            run(step, params);
    }

    qint64 count(const QString& sql, const ParamValues& params) override {
        const std::vector<std::string> steps = translate(sql);
        // Only the last step is wrapped and run. COUNT(*) yields exactly one row even for an empty
        // result, so column 0 can be read after the check.
        StatementLease lease = prepare("SELECT COUNT(*) FROM (" + steps.back() + ")");
        bindAll(lease.get(), params);
        check(m_db, sqlite3_step(lease.get()), m_dialect);
        return sqlite3_column_int64(lease.get(), 0);
    }

    void* handle() const override { return m_db; }

private:
    struct Cached {
        std::string sql;
        sqlite3_stmt* stmt;
        bool inUse;
    };

    std::vector<std::string> translate(const QString& sql) const {
        try {
            // Without a dialect the text goes to SQLite unchanged, as a single step.
            return m_dialect ? m_dialect->translate(sql.toStdString())
                             : std::vector<std::string>{sql.toStdString()};
        } catch (const DatabaseError&) {
            throw;
        } catch (const std::exception& e) {
            throw DatabaseError(QString::fromUtf8(e.what()));
        }
    }

    void run(const std::string& sql, const ParamValues& params) {
        StatementLease lease = prepare(sql);
        bindAll(lease.get(), params);
        // Rows a step yields are discarded. The loop ends on SQLITE_DONE or an error, which
        // check() tells apart.
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(lease.get());
        check(m_db, rc, m_dialect);
    }

    StatementLease prepare(const std::string& sql) {
        auto it = m_index.find(sql);
        // A cached statement still lent out cannot serve a second run, as both would share one
        // position and one set of bindings.
        if (it != m_index.end() && !m_cache[it->second].inUse) {
            Cached& cached = m_cache[it->second];
            cached.inUse = true;
            return {cached.stmt, &cached.inUse};
        }
        sqlite3_stmt* stmt = nullptr;
        const int rc =
            sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // After a failed prepare stmt is null, so this does nothing and leaves the error
            // message in place for failure().
            sqlite3_finalize(stmt);
            throw failure(m_db, m_dialect, true);
        }
        // SQLite reports success with no statement for text holding only blanks or comments.
        if (!stmt)
            throw DatabaseError(QStringLiteral("Comando SQL vazio."));
        // The text is cached but busy, for example under another open cursor, so this second copy
        // ends with its lease.
        if (it != m_index.end())
            return {stmt, nullptr};
        // A deque keeps its elements in place as it grows at the end, which the inUse pointers
        // held by leases rely on. Nothing is evicted, so each distinct text keeps its statement
        // until the connection ends.
        m_cache.push_back({sql, stmt, true});
        m_index.emplace(sql, m_cache.size() - 1);
        return {stmt, &m_cache.back().inUse};
    }

    sqlite3* m_db;
    std::shared_ptr<const SqlDialect> m_dialect;
    SqliteDriver::Closer m_closer;
    std::deque<Cached> m_cache;
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace

SqliteDriver::SqliteDriver(std::shared_ptr<const SqlDialect> dialect, Opener opener, Closer closer)
    : m_dialect(std::move(dialect)), m_opener(std::move(opener)), m_closer(std::move(closer)) {
    // With sqlite3_close_v2 a handle that still has unfinalized statements is closed once the last
    // of them goes.
    if (!m_closer)
        m_closer = [](sqlite3* db) { sqlite3_close_v2(db); };
}

// No closer is passed on, so the adopted handle is not closed here and must outlive the
// connection, whose destructor still finalizes statements on it.
std::unique_ptr<Connection> SqliteDriver::attach(void* handle) {
    auto* db = static_cast<sqlite3*>(handle);
    if (!db)
        throw DatabaseError(
            QStringLiteral("Handle de banco de dados nulo: não há conexão a adotar."));
    return std::make_unique<SqliteConnection>(db, m_dialect);
}

std::unique_ptr<Connection> SqliteDriver::connect(const QStringList& params) {
    // A driver built without an opener can still adopt handles through attach().
    if (!m_opener)
        throw DatabaseError(QStringLiteral("Este driver não abre conexões próprias."));
    sqlite3* db = m_opener(params);
    if (!db)
        throw DatabaseError(QStringLiteral("Não foi possível conectar ao servidor."));
    return std::make_unique<SqliteConnection>(db, m_dialect, m_closer);
}

} // namespace platform::db
