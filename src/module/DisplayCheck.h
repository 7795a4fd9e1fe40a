#pragma once

#include <QString>

// Whether Qt can open a window platform in this process before a QApplication is made: Qt
// aborts the whole process when its platform cannot be opened (no DISPLAY, no plugin), and the
// process is the host's.
class DisplayCheck {
public:
    // Empty when a platform of QT_QPA_PLATFORM (or Qt's default) can be opened; otherwise what
    // the user reads.
    static QString unavailable();
};
