#include "OdbcConnection.h"

#include "DatabaseError.h"
#include "OdbcCursor.h"
#include "OdbcDiagnostics.h"
#include "PostgresTranslator.h"
#include "SqlText.h"
#include "Variant.h"
#include "platform/sql/DialectError.h"

#include <sqlext.h>

namespace platform::db {

namespace {
// Each prepared statement may hold a cursor on the server (Oracle's OPEN_CURSORS is often 300).
constexpr qsizetype kCachedStatements = 64;
// Texts are few (the module's statements and the lookups' variants); the bound only guards
// against a caller that builds texts without end.
constexpr qsizetype kCachedTranslations = 4096;

SQLHSTMT allocateStatement(SQLHDBC dbc) {
    SQLHSTMT stmt = nullptr;
    checkOdbc(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc);
    return stmt;
}

// PostgreSQL's name for the type a value is bound as. Texts and NULLs get none: the server
// infers it from where they stand, as Oracle converts a text compared with a number.
QString postgresType(const Variant& value) {
    switch (value.type()) {
    case VarType::Byte:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return QStringLiteral("NUMERIC");
    case VarType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case VarType::Blob:
        return QStringLiteral("BYTEA");
    default:
        return {};
    }
}

QStringList markerTypes(const QStringList& names, const ParamValues& params) {
    QStringList types;
    for (const QString& name : names) {
        QString type;
        for (const auto& [paramName, value] : params)
            if (paramName.compare(name, Qt::CaseInsensitive) == 0) {
                type = postgresType(value);
                break;
            }
        types << type;
    }
    return types;
}

// The bound types are part of a PostgreSQL statement's text: one prepared statement per set.
QString typeSignature(const ParamValues& params) {
    QString signature = QStringLiteral("\x1f");
    for (const auto& [name, value] : params)
        signature += name.toUpper() + QLatin1Char(':') + postgresType(value) + QLatin1Char(';');
    return signature;
}

void prepareText(SQLHSTMT stmt, const QString& text) {
    checkOdbc(SQLPrepareW(stmt,
                          const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16())),
                          static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, stmt);
}
} // namespace

OdbcConnection::OdbcConnection(SQLHDBC dbc, SQLHENV ownEnvironment, OdbcServerDialect dialect)
    : m_dbc(dbc), m_ownEnvironment(ownEnvironment), m_dialect(dialect) {}

void OdbcConnection::startSession() {
    if (m_dialect != OdbcServerDialect::PostgreSql)
        return;
    try {
        runStep(QStringLiteral("CALL korva.abre_sessao()"), {});
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("O banco de dados PostgreSQL não tem as tabelas e rotinas do ERP que o "
                           "módulo usa (korva.abre_sessao): instale korva-esquema.sql e "
                           "korva-rotinas.sql (share/korva-consumo/postgresql).\n%1")
                .arg(error.message()),
            error.nativeCode(), error.sqlState());
    }
}

OdbcConnection::~OdbcConnection() {
    for (Cached& cached : m_cache)
        SQLFreeHandle(SQL_HANDLE_STMT, cached.stmt);
    if (!m_ownEnvironment)
        return;
    SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, m_ownEnvironment);
}

std::unique_ptr<Cursor> OdbcConnection::query(const QString& sql, const ParamValues& params) {
    OdbcStatement statement = run(sql, params);
    try {
        auto cursor = std::make_unique<OdbcCursor>(std::move(statement), m_lost);
        if (m_dialect == OdbcServerDialect::PostgreSql)
            cursor->foldNamesToUpperCase();
        return cursor;
    } catch (const DatabaseError& error) {
        noteFailure(error);
        throw;
    }
}

void OdbcConnection::execute(const QString& sql, const ParamValues& params) {
    run(sql, params);
}

qint64 OdbcConnection::count(const QString& sql, const ParamValues& params) {
    OdbcStatement statement =
        run(QStringLiteral("SELECT COUNT(*) FROM (%1) korva_contagem").arg(sql), params);
    SQLBIGINT rows = 0;
    SQLLEN indicator = 0;
    checkOdbc(SQLFetch(statement.get()), SQL_HANDLE_STMT, statement.get());
    checkOdbc(SQLGetData(statement.get(), 1, SQL_C_SBIGINT, &rows, 0, &indicator), SQL_HANDLE_STMT,
              statement.get());
    return rows;
}

bool OdbcConnection::alive() const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return !*m_lost && (!SQL_SUCCEEDED(rc) || dead == SQL_CD_FALSE);
}

OdbcStatement OdbcConnection::run(const QString& sql, const ParamValues& params) {
    if (m_dialect == OdbcServerDialect::Oracle)
        return runStep(sql, params);
    Translated translation = translated(sql);
    ParamValues all = params;
    all.insert(all.end(), translation.texts.begin(), translation.texts.end());
    for (qsizetype i = 0; i + 1 < translation.steps.size(); ++i)
        runStep(translation.steps[i], all);
    return runStep(translation.steps.back(), all);
}

OdbcConnection::Translated OdbcConnection::translated(const QString& sql) {
    if (const auto found = m_translations.constFind(sql); found != m_translations.constEnd())
        return {*found, {}};
    PostgresTranslation translation;
    try {
        translation = translateForPostgres(sql.toStdString());
    } catch (const platform::sql::DialectError& error) {
        throw DatabaseError(
            QStringLiteral("O comando não pôde ser traduzido para o PostgreSQL e não foi "
                           "enviado: %1")
                .arg(QString::fromStdString(error.what())));
    }
    Translated result;
    for (const std::string& step : translation.steps)
        result.steps << QString::fromStdString(step);
    for (const auto& [name, value] : translation.texts)
        result.texts.emplace_back(QString::fromStdString(name),
                                  Variant(QString::fromStdString(value)));
    if (translation.cacheable) {
        if (m_translations.size() >= kCachedTranslations)
            m_translations.clear();
        m_translations.insert(sql, result.steps);
    }
    return result;
}

OdbcStatement OdbcConnection::runStep(const QString& sql, const ParamValues& params) {
    try {
        QStringList names;
        OdbcStatement statement = prepare(sql, params, names);
        statement.parameters().bind(statement.get(), names, params);
        checkOdbc(SQLExecute(statement.get()), SQL_HANDLE_STMT, statement.get());
        return statement;
    } catch (const DatabaseError& error) {
        noteFailure(error);
        throw;
    }
}

void OdbcConnection::noteFailure(const DatabaseError& error) {
    if (isConnectionLost(error.sqlState(), error.message()))
        *m_lost = true;
}

OdbcStatement OdbcConnection::prepare(const QString& sql, const ParamValues& params,
                                      QStringList& names) {
    const QString key =
        m_dialect == OdbcServerDialect::PostgreSql ? sql + typeSignature(params) : sql;
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd() && !(*found)->inUse) {
        m_cache.splice(m_cache.end(), m_cache, *found);
        Cached& cached = m_cache.back();
        cached.inUse = true;
        names = cached.names;
        return {cached.stmt, &cached.inUse};
    }
    const PositionalSql positional = positionalParameters(sql);
    names = positional.names;
    OdbcStatement statement(allocateStatement(m_dbc), nullptr);
    prepareText(statement.get(), m_dialect == OdbcServerDialect::PostgreSql
                                     ? typedMarkers(positional, markerTypes(names, params))
                                     : positional.text);
    if (found != m_index.constEnd())
        return statement;
    evictIdle();
    SQLHSTMT stmt = statement.release();
    m_cache.push_back({key, stmt, names, true});
    m_index.insert(key, std::prev(m_cache.end()));
    return {stmt, &m_cache.back().inUse};
}

void OdbcConnection::evictIdle() {
    for (auto it = m_cache.begin(); m_cache.size() >= kCachedStatements && it != m_cache.end();) {
        if (it->inUse) {
            ++it;
            continue;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, it->stmt);
        m_index.remove(it->sql);
        it = m_cache.erase(it);
    }
}

} // namespace platform::db
