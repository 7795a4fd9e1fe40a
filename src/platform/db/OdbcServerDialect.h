#pragma once

#include <QString>
#include <sql.h>

namespace platform::db {

// The SQL a connection's server reads: Oracle's, the module's own (statements go untouched), or
// PostgreSQL's (each statement translated from Oracle's first).
enum class OdbcServerDialect { Oracle, PostgreSql };

// The setting (Dialeto in korva-modulo.ini or KORVA_DIALECT: "oracle" or "postgresql") when
// given, else the server's own name (SQLGetInfo SQL_DBMS_NAME). Throws DatabaseError on a
// setting it does not know.
OdbcServerDialect odbcServerDialect(const QString& setting, const QString& dbmsName);
// The server's name as the ODBC driver gives it; empty when it gives none.
QString odbcDbmsName(SQLHDBC dbc);

} // namespace platform::db
