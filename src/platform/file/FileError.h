#pragma once

#include <QString>
#include <stdexcept>

namespace platform::file {

// A file that could not be written, carrying the message the user reads.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform::file
