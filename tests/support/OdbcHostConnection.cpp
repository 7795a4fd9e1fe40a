/*
 * Talks to the ODBC C interface directly. The constructor allocates an environment, then a
 * connection in it, and connects; an empty m_error afterwards means success, and the destructor
 * relies on that. Each scalar() call uses its own statement handle and returns failures as marked
 * text, leaving m_error alone.
 */
#include "OdbcHostConnection.h"

#include <sqlext.h>

OdbcHostConnection::OdbcHostConnection(const QString& connectionString) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
    // The version must be set before a connection handle can be allocated from this environment.
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    const QByteArray text = connectionString.toUtf8();
    const SQLRETURN rc = SQLDriverConnect(
        m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQL_NTS,
        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        m_error = diagnostic(SQL_HANDLE_DBC, m_dbc);
}

OdbcHostConnection::~OdbcHostConnection() {
    // Only an established connection is disconnected, and that must come before its handle is
    // freed.
    if (m_error.isEmpty())
        SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

QString OdbcHostConnection::scalar(const QString& sql) {
    SQLHSTMT stmt = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt)))
        return QStringLiteral("<sem comando: %1>").arg(diagnostic(SQL_HANDLE_DBC, m_dbc));
    const QByteArray text = sql.toUtf8();
    QString value;
    if (!SQL_SUCCEEDED(SQLExecDirect(
            stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())), SQL_NTS))) {
        // The diagnostic belongs to the statement, so it is read before the handle is freed.
        value = QStringLiteral("<erro: %1>").arg(diagnostic(SQL_HANDLE_STMT, stmt));
    } else if (SQL_SUCCEEDED(SQLFetch(stmt))) {
        // Holds 255 bytes and a terminator; a longer value is cut. Zeroed, so an SQL NULL reads as
        // empty text.
        char buffer[256] = {};
        SQLLEN length = 0;
        SQLGetData(stmt, 1, SQL_C_CHAR, buffer, sizeof buffer, &length);
        value = QString::fromUtf8(buffer);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return value;
}

QString OdbcHostConnection::diagnostic(SQLSMALLINT type, SQLHANDLE handle) const {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
    return QString::fromUtf8(reinterpret_cast<const char*>(message));
}
