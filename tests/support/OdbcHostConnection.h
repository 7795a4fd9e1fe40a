#pragma once

#include <QString>
#include <sql.h>

// An ODBC connection as a host program holds it: its own environment and connection handle,
// connected through a connection string, disconnected and freed only by the host.
class OdbcHostConnection {
public:
    explicit OdbcHostConnection(const QString& connectionString);
    ~OdbcHostConnection();
    OdbcHostConnection(const OdbcHostConnection&) = delete;
    OdbcHostConnection& operator=(const OdbcHostConnection&) = delete;

    SQLHDBC handle() const { return m_dbc; }
    // Empty when connected; otherwise the driver's message.
    QString error() const { return m_error; }
    // Runs a statement and returns the first column of its first row as text ("" when none).
    QString scalar(const QString& sql);

private:
    QString diagnostic(SQLSMALLINT type, SQLHANDLE handle) const;

    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    QString m_error;
};
