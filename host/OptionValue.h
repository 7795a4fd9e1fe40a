#pragma once

#include <QString>
#include <stdexcept>

class QCommandLineParser;

// A command line the host cannot run: the message names the option; the host prints it and
// exits with the usage code, having written nothing.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

    static constexpr int kExitCode = 2;

private:
    QString m_message;
};

// The values of the host's options, each checked whole: a value that is not what the option
// takes throws UsageError instead of meaning a default.
namespace OptionValue {
// A code of the ERP (a whole number from 0 to 999999999); fallback when the option is absent.
int code(const QCommandLineParser& parser, const QString& name, int fallback = 0);
// A date written dd/mm/aaaa; empty when the option is absent.
QString date(const QCommandLineParser& parser, const QString& name);
// The position of the value among choices (compared without case); fallback when absent.
int choice(const QCommandLineParser& parser, const QString& name, const QStringList& choices,
           int fallback);
} // namespace OptionValue
