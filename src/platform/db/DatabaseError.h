#pragma once

#include <QString>
#include <stdexcept>

namespace platform::db {

// A failure of the data layer or the server; the message is what a user reads.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace platform::db
