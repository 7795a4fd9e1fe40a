#pragma once

#include <QString>
#include <sql.h>

// The demo host's own ODBC connection, as an ERP on a real server holds it: connected from a
// connection string, handed to the module by its handle, disconnected only here.
class OdbcHostSession {
public:
    // Throws std::runtime_error with the driver's message (never the password).
    explicit OdbcHostSession(const QString& connectionString);
    ~OdbcHostSession();
    OdbcHostSession(const OdbcHostSession&) = delete;
    OdbcHostSession& operator=(const OdbcHostSession&) = delete;

    SQLHDBC handle() const { return m_dbc; }

private:
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
};
