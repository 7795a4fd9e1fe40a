#include "Localizer.h"

#include <QFile>
#include <QRegularExpression>

namespace platform::ui {

namespace {
const QRegularExpression kSection(QStringLiteral(R"(^\[(.+)\]$)"));
} // namespace

Localizer& Localizer::instance() {
    static Localizer localizer;
    return localizer;
}

void Localizer::clear() {
    m_languages.clear();
    m_texts.clear();
    m_language = 0;
    m_active = false;
}

bool Localizer::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler %1.").arg(path);
        return false;
    }
    QStringList languages;
    QHash<int, QHash<QString, QString>> texts;
    QString section;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (const auto match = kSection.match(line); match.hasMatch()) {
            section = match.captured(1).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool numericSection = false;
        const int language = section.toInt(&numericSection);
        const bool known = section == QLatin1String("Languages") || numericSection;
        if (eq <= 0 || !known) {
            if (error)
                *error = QStringLiteral("%1, linha %2: linha inválida.").arg(path).arg(lineNumber);
            return false;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (numericSection)
            texts[language].insert(key, value);
        else
            languages << value;
    }
    m_languages = languages;
    m_texts = texts;
    return true;
}

QString Localizer::text(const QString& id, const QString& builtIn) const {
    if (!m_active)
        return builtIn;
    return m_texts.value(m_language).value(id, builtIn);
}

} // namespace platform::ui
