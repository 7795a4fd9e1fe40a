#include "CommandLineTexts.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace CommandLineTexts {

namespace {
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}
} // namespace

QString help(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text.replace(QRegularExpression(QStringLiteral("^Usage:")), QStringLiteral("Uso:"));
    text.replace(QStringLiteral("[options]"), QStringLiteral("[opções]"));
    text.replace(
        QRegularExpression(QStringLiteral("^Options:$"), QRegularExpression::MultilineOption),
        QStringLiteral("Opções:"));
    return text;
}

QString error(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return QStringLiteral("Opção desconhecida: %1.").arg(dashed(unknown.constFirst()));
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString& name : unknown)
            names << dashed(name);
        return QStringLiteral("Opções desconhecidas: %1.").arg(names.join(QStringLiteral(", ")));
    }
    // The other two refusals of the parser, as it words them.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    if (const auto match = missing.match(text); match.hasMatch())
        return QStringLiteral("Falta o valor de %1.").arg(match.captured(1));
    if (const auto match = unexpected.match(text); match.hasMatch())
        return QStringLiteral("A opção %1 não aceita valor.").arg(match.captured(1));
    return text;
}

} // namespace CommandLineTexts
