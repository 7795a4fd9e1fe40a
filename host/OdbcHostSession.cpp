#include "OdbcHostSession.h"

#include <sqlext.h>
#include <stdexcept>

namespace {
QString diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLWCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, text, 1024, &length)))
        return QStringLiteral("erro ODBC sem diagnóstico");
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qMin<int>(length, 1023));
}
} // namespace

OdbcHostSession::OdbcHostSession(const QString& connectionString) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    std::u16string text = connectionString.toStdU16String();
    const SQLRETURN rc = SQLDriverConnectW(m_dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                           SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc))
        return;
    const QString reason = diagnostic(SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    throw std::runtime_error(
        QStringLiteral("Conexão ODBC não aberta: %1").arg(reason).toLocal8Bit().toStdString());
}

OdbcHostSession::~OdbcHostSession() {
    SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}
