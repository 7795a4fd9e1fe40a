#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// A statement with its named parameters (":name", ":1"; none inside quotes or comments)
// replaced by '?' markers, and the name of each marker in order (a name used twice fills two).
struct PositionalSql {
    QString text;
    QStringList names;
};
PositionalSql positionalParameters(const QString& sql);

} // namespace platform::db
