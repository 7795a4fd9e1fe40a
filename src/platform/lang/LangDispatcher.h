#pragma once

#include <QObject>
#include <QStringList>

namespace platform::lang {

// Numbered languages (from 1) and the active one; registered translators follow it.
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* owner = nullptr) : QObject(owner) {}

    void setLangNames(const QStringList& names) { m_names = names; }
    int numOfLanguages() const { return static_cast<int>(m_names.size()); }

    int activeLanguage() const { return m_active; }
    // Out-of-range numbers fall back to the first language.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_names;
    int m_active = 1;
};

} // namespace platform::lang
