#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A failure whose message is what a user reads: the data layer's, the report engine's and the
// file writers' errors are all of this family, which the error window and the entry points
// catch as one.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform
