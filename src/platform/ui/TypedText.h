#pragma once

#include <QString>

namespace platform::ui {

// A typed text without the spaces and control characters at either end (Qt's trimmed() keeps
// control characters that are not white space).
QString trimBlanks(const QString& text);

} // namespace platform::ui
