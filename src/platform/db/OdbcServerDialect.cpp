#include "OdbcServerDialect.h"

#include "DatabaseError.h"

#include <sqlext.h>

namespace platform::db {

OdbcServerDialect odbcServerDialect(const QString& setting, const QString& dbmsName) {
    const QString chosen = setting.trimmed().toLower();
    if (chosen == QLatin1String("oracle"))
        return OdbcServerDialect::Oracle;
    if (chosen == QLatin1String("postgresql"))
        return OdbcServerDialect::PostgreSql;
    if (!chosen.isEmpty())
        throw DatabaseError(QStringLiteral("Dialeto \"%1\" desconhecido na configuração "
                                           "KORVA_DIALECT (Dialeto em [Conexao]): use \"oracle\" "
                                           "ou \"postgresql\".")
                                .arg(setting));
    return dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
               ? OdbcServerDialect::PostgreSql
               : OdbcServerDialect::Oracle;
}

QString odbcDbmsName(SQLHDBC dbc) {
    SQLWCHAR name[64] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                              qMin<qsizetype>(length / 2, 63));
}

} // namespace platform::db
