#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::ui {

// Built-in texts of the grid and date controls, translated from an INI file:
//
//   [Languages]
//   0=English
//   1=Português (Brasil)
//   [1]
//   GridNoData=<Nenhum registro>
//
// Section [Languages] names the languages by index; section [N] holds the texts of language N as
// ID=TEXT lines. Controls ask text(ID, builtIn) and get the built-in text until a language with
// that ID is active.
class Localizer {
public:
    static Localizer& instance();

    // Loads the file without locking it; on a malformed file returns false with the reason.
    bool load(const QString& path, QString* error = nullptr);
    QStringList languages() const { return m_languages; }
    void setLanguage(int index) { m_language = index; }
    void setActive(bool active) { m_active = active; }
    bool active() const { return m_active; }
    void clear();

    QString text(const QString& id, const QString& builtIn) const;

private:
    QStringList m_languages;
    QHash<int, QHash<QString, QString>> m_texts;
    int m_language = 0;
    bool m_active = false;
};

} // namespace platform::ui
