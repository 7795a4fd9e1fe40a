#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The connection string of a connection of our own from NAME=VALUE parameters: "SERVER NAME"
// is a data source name, or a whole connection string when it holds an "="; "USER NAME" and
// "PASSWORD" follow as UID and PWD. No value can add attributes of its own.
QString odbcConnectionString(const QStringList& params);

// A value as an ODBC connection attribute value: as it is when plain, else in braces with a
// closing brace doubled (several drivers keep the braces of a plain value as part of it).
QString odbcAttributeValue(const QString& value);

// The text with the value of every attribute that holds a secret (PWD, PASSWORD, in any case,
// braced or not) replaced by "***": for a connection string, or a message quoting one, that is
// shown or logged.
QString withoutSecrets(const QString& text);

} // namespace platform::db
