#pragma once

#include <QString>
#include <stdexcept>

namespace platform::report {

// A failure of the report engine, carrying the message the user reads.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform::report
