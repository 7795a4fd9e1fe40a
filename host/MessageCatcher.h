#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Without a screen nobody could answer a message: from its creation on, every modal window
// other than the report window and its previews (a message box, the error window, the
// inconsistency listing) is read and closed as soon as it opens. The first one read tells why
// the run failed.
class MessageCatcher : public QObject {
public:
    MessageCatcher();

    // The text of the first window closed; empty while none opened.
    QString first() const { return m_first; }

private:
    void closeMessage();

    QTimer m_tick;
    QString m_first;
};
