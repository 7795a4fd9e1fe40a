/*
 * Reads one option at a time from the parsed command line and turns its text into a number, a
 * normalised date or a list position. An absent option gives the fallback or an empty date;
 * otherwise a shared helper runs the conversion on all the values given and keeps the last result.
 * A value that does not convert throws.
 */
#include "OptionValue.h"

#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>

namespace OptionValue {

namespace {
// Being noreturn lets the lambda in choice end with this call instead of a return.
[[noreturn]] void refuse(const QString& name, const QString& value, const QString& expected) {
    throw UsageError(
        QStringLiteral("Valor inválido para --%1: \"%2\" (%3).").arg(name, value, expected));
}

// Every value the option was given is checked, not only the one that counts (the last).
template <typename Read>
auto lastOf(const QCommandLineParser& parser, const QString& name, Read read) {
    // Needs at least one value, so callers test isSet first. "--empresa abc --empresa 5" throws
    // for abc, though 5 would count.
    const QStringList values = parser.values(name);
    for (qsizetype i = 0; i + 1 < values.size(); ++i)
        read(values[i]);
    return read(values.constLast());
}
} // namespace

int code(const QCommandLineParser& parser, const QString& name, int fallback) {
    if (!parser.isSet(name))
        return fallback;
    // Nine digits at most: every such number fits an int, and no code of the ERP is longer.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return lastOf(parser, name, [&name](const QString& value) {
        if (!digits.match(value.trimmed()).hasMatch())
            refuse(name, value, QStringLiteral("informe um código numérico inteiro"));
        return value.trimmed().toInt();
    });
}

QString date(const QCommandLineParser& parser, const QString& name) {
    if (!parser.isSet(name))
        return {};
    return lastOf(parser, name, [&name](const QString& value) {
        // 5/3/2024 is accepted through the second pattern and returned as 05/03/2024, the form
        // HeadlessRun parses; 31/02/2024 fits neither and is refused.
        QDate parsed = QDate::fromString(value.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!parsed.isValid())
            parsed = QDate::fromString(value.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!parsed.isValid())
            refuse(name, value, QStringLiteral("informe uma data dd/mm/aaaa"));
        return parsed.toString(QStringLiteral("dd/MM/yyyy"));
    });
}

int choice(const QCommandLineParser& parser, const QString& name, const QStringList& choices,
           int fallback) {
    if (!parser.isSet(name))
        return fallback;
    return lastOf(parser, name, [&](const QString& value) {
        for (int i = 0; i < choices.size(); ++i)
            if (value.trimmed().compare(choices[i], Qt::CaseInsensitive) == 0)
                return i;
        refuse(name, value, QStringLiteral("use ") + choices.join(QStringLiteral(" ou ")));
    });
}

} // namespace OptionValue
