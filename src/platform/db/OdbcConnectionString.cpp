#include "OdbcConnectionString.h"

#include "Database.h"
#include "DatabaseError.h"

#include <QRegularExpression>

namespace platform::db {

QString odbcAttributeValue(const QString& value) {
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!value.contains(special))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString withoutSecrets(const QString& text) {
    // A key is any PWD or PASSWORD that does not end a longer word, whatever precedes it (a
    // separator, a blank, a quote, a brace, a parenthesis, a comma of a message); a braced value
    // ends at its single closing brace ("}}" is one brace of the value), any other at the next
    // ";" (a line break may be part of a value), so that no part of a secret is left.
    static const QRegularExpression secret(QStringLiteral("((?<![\\w])(?:PWD|PASSWORD)\\s*=\\s*)"
                                                          "(\\{(?:[^}]|\\}\\})*(?:\\}|$)|[^;]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(secret, QStringLiteral("\\1***"));
    return masked;
}

QString odbcConnectionString(const QStringList& params) {
    const QString server = paramValue(params, QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw DatabaseError(QStringLiteral("Nenhuma fonte de dados ODBC configurada."));
    QString text = server.contains(QLatin1Char('='))
                       ? server
                       : QStringLiteral("DSN=") + odbcAttributeValue(server);
    const QString user = paramValue(params, QStringLiteral("USER NAME"));
    const QString password = paramValue(params, QStringLiteral("PASSWORD"));
    if (!user.isEmpty())
        text += QStringLiteral(";UID=") + odbcAttributeValue(user);
    if (!password.isEmpty())
        text += QStringLiteral(";PWD=") + odbcAttributeValue(password);
    return text;
}

} // namespace platform::db
