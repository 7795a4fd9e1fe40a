#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// name as an Oracle quoted identifier ("name"), inner double quotes doubled.
QString quotedName(const QString& name);

// A statement with its named parameters (":name", ":1"; none inside quotes or comments)
// replaced by '?' markers, and the name of each marker in order (a name used twice fills two).
struct PositionalSql {
    QString text;
    QStringList names;
};
PositionalSql positionalParameters(const QString& sql);

// The text of positional with each marker whose type is given as CAST(? AS type): a server
// that infers a parameter's type from where it stands (PostgreSQL) then reads it as bound.
QString typedMarkers(const PositionalSql& positional, const QStringList& types);

} // namespace platform::db
