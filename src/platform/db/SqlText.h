#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// Reading a statement's text the way the server does: quoted runs and comments hold no
// parameters.
bool isNameChar(QChar c);
// Index just past a quoted run or comment starting at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString& sql, qsizetype i);
// Length of the parameter name after the ':' at i, or 0 when no parameter starts there.
qsizetype parameterNameLength(const QString& sql, qsizetype i);

// A statement with its named parameters replaced by '?' markers, and the name of each marker
// in order (a name used twice fills two markers).
struct PositionalSql {
    QString text;
    QStringList names;
};
PositionalSql positionalParameters(const QString& sql);

} // namespace platform::db
