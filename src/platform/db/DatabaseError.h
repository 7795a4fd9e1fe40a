#pragma once

#include "platform/error/UserError.h"

#include <QString>

namespace platform::db {

// A failure of the data layer or the server; the message is what a user reads. A server's
// error also carries the server's own error number and, through ODBC, its SQLSTATE.
class DatabaseError : public UserError {
public:
    explicit DatabaseError(const QString& message, long nativeCode = 0, QString sqlState = {})
        : UserError(message), m_nativeCode(nativeCode), m_sqlState(std::move(sqlState)) {}
    long nativeCode() const { return m_nativeCode; }
    QString sqlState() const { return m_sqlState; }

private:
    long m_nativeCode;
    QString m_sqlState;
};

} // namespace platform::db
