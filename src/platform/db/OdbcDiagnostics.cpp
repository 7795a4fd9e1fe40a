#include "OdbcDiagnostics.h"

#include "DatabaseError.h"

#include <QRegularExpression>
#include <sqlext.h>

namespace platform::db {

namespace {
// "[unixODBC][Driver]ORA-00942: …" names the components that passed the message on.
QString withoutComponentPrefixes(QString text) {
    while (text.startsWith(QLatin1Char('['))) {
        const qsizetype end = text.indexOf(QLatin1Char(']'));
        if (end < 0)
            break;
        text.remove(0, end + 1);
    }
    return text.trimmed();
}
} // namespace

QString fromSqlWChar(const SQLWCHAR* text, qsizetype length) {
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

void checkOdbc(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    if (rc == SQL_INVALID_HANDLE)
        throw DatabaseError(QStringLiteral("Conexão ODBC inválida."));
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    constexpr SQLSMALLINT kMessageChars = 4096;
    SQLWCHAR message[kMessageChars] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN diag =
        SQLGetDiagRecW(handleType, handle, 1, state, &native, message, kMessageChars, &length);
    if (!SQL_SUCCEEDED(diag))
        throw DatabaseError(QStringLiteral("Erro ODBC sem diagnóstico (código %1).").arg(rc));
    const qsizetype size = qMin<qsizetype>(length, kMessageChars - 1);
    const QString sqlState = fromSqlWChar(state, 5);
    QString text = withoutComponentPrefixes(fromSqlWChar(message, size));
    if (isConnectionLost(sqlState, text))
        text = QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Tente "
                              "novamente quando o servidor voltar.\n") +
               text;
    throw DatabaseError(text, native, sqlState);
}

bool isConnectionLost(const QString& sqlState, const QString& message) {
    static const QRegularExpression oracleLost(QStringLiteral("ORA-(03113|03114|03135):"));
    return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P0")) ||
           message.contains(oracleLost);
}

} // namespace platform::db
