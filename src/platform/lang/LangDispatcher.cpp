#include "LangDispatcher.h"

namespace platform::lang {

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || (numOfLanguages() > 0 && language > numOfLanguages()))
        language = 1;
    if (language == m_active)
        return;
    m_active = language;
    emit languageChanged(language);
}

} // namespace platform::lang
