#include "Localizer.h"

#include "SettingsFile.h"

namespace platform::ui {

namespace {
// "[name]": the section's name; otherwise nothing. (No namespace-level objects here: the
// module loads this file from its load-time code, before other static objects may exist.)
std::optional<QString> sectionName(const QString& line) {
    if (line.size() < 3 || !line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return line.mid(1, line.size() - 2).trimmed();
}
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
    const std::optional<QByteArray> bytes = SettingsFile::read(path, error);
    if (!bytes)
        return false;
    QStringList languages;
    QHash<int, QHash<QString, QString>> texts;
    QString section;
    int lineNumber = 0;
    for (const QByteArray& raw : bytes->split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (const std::optional<QString> name = sectionName(line)) {
            section = *name;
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
