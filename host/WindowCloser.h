#pragma once

#include <QObject>
#include <QTimer>

// Offscreen nobody can close the windows, so the host closes them once a delay has passed:
// only windows that are open, the innermost modal one first, one at a time, and again on each
// tick for as long as the closer lives, so that a window that opens late (or a window that
// opens inside another one's show) is closed too.
class WindowCloser : public QObject {
public:
    explicit WindowCloser(int delayMs);

private:
    void closeInnermost();

    QTimer m_tick;
};
