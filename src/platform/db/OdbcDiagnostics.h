#pragma once

#include <QString>
#include <sql.h>

namespace platform::db {

// The text a UTF-16 buffer of the driver manager holds (SQLWCHAR is 16 bits in unixODBC).
QString fromSqlWChar(const SQLWCHAR* text, qsizetype length = -1);

// Throws the diagnostics of a failed call as a DatabaseError: the text of every record, each
// read whole and without the driver manager's "[vendor][component]" prefixes, one a line; the
// first record's native error number and SQLSTATE. Success and success with information return
// quietly. A lost connection leads the text with a sentence in Portuguese, as no server is there to
// word it.
void checkOdbc(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// Whether an error says the connection is gone: a SQLSTATE of class 08, a server shut down
// under it (PostgreSQL's 57P01-57P03), or Oracle's lost-channel codes.
bool isConnectionLost(const QString& sqlState, const QString& message);

} // namespace platform::db
