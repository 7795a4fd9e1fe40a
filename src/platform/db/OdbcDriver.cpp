#include "OdbcDriver.h"

#include "Database.h"
#include "DatabaseError.h"
#include "OdbcConnection.h"
#include "OdbcConnectionString.h"
#include "OdbcDiagnostics.h"

#include <sqlext.h>
#include <utility>

namespace platform::db {

namespace {
// Frees what a failed connect allocated.
struct Handles {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    ~Handles() {
        if (dbc)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

QString connectFailure(const QStringList& params, const DatabaseError& error) {
    QString reason = withoutSecrets(error.message());
    const QString password = paramValue(params, QStringLiteral("PASSWORD"));
    if (!password.isEmpty())
        reason.replace(password, QStringLiteral("***"));
    const QString state = error.sqlState();
    QString what = QStringLiteral("Não foi possível conectar ao servidor de banco de dados.");
    if (state == QLatin1String("IM002"))
        what = QStringLiteral("Fonte de dados ODBC não encontrada.");
    else if (state == QLatin1String("28000"))
        what = QStringLiteral("Usuário ou senha inválidos.");
    return QStringLiteral("%1 Fonte de dados: \"%2\", usuário: \"%3\".\n%4")
        .arg(what, withoutSecrets(paramValue(params, QStringLiteral("SERVER NAME"))),
             paramValue(params, QStringLiteral("USER NAME")), reason);
}

void connectHandles(Handles& handles, const QString& connectionString) {
    checkOdbc(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles.env), SQL_HANDLE_ENV,
              nullptr);
    checkOdbc(SQLSetEnvAttr(handles.env, SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, handles.env);
    checkOdbc(SQLAllocHandle(SQL_HANDLE_DBC, handles.env, &handles.dbc), SQL_HANDLE_ENV,
              handles.env);
    std::u16string text = connectionString.toStdU16String();
    checkOdbc(SQLDriverConnectW(handles.dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
              SQL_HANDLE_DBC, handles.dbc);
}
// The dialect of a connection of our own, which is closed when the setting is wrong.
OdbcServerDialect dialectOf(SQLHDBC dbc, SQLHENV env, const QString& setting) {
    try {
        return odbcServerDialect(setting, odbcDbmsName(dbc));
    } catch (...) {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw;
    }
}
} // namespace

std::unique_ptr<Connection> OdbcDriver::attach(void* handle) {
    auto* dbc = static_cast<SQLHDBC>(handle);
    SQLWCHAR name[64] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof name, &length);
    if (!SQL_SUCCEEDED(rc))
        throw DatabaseError(
            QStringLiteral("O handle recebido não é uma conexão ODBC aberta (retorno %1).")
                .arg(rc));
    auto connection = std::make_unique<OdbcConnection>(
        dbc, nullptr, odbcServerDialect(m_dialectSetting, odbcDbmsName(dbc)));
    connection->startSession();
    return connection;
}

std::unique_ptr<Connection> OdbcDriver::connect(const QStringList& params) {
    Handles handles;
    // Without a data source there is nothing to connect to: that message comes first, alone.
    const QString connectionString = odbcConnectionString(params);
    try {
        connectHandles(handles, connectionString);
    } catch (const DatabaseError& error) {
        throw DatabaseError(connectFailure(params, error), error.nativeCode(), error.sqlState());
    }
    // The connection owns the handles from here, even when its start fails.
    SQLHDBC dbc = std::exchange(handles.dbc, nullptr);
    SQLHENV env = std::exchange(handles.env, nullptr);
    const OdbcServerDialect dialect = dialectOf(dbc, env, m_dialectSetting);
    auto connection = std::make_unique<OdbcConnection>(dbc, env, dialect);
    connection->startSession();
    return connection;
}

} // namespace platform::db
