#include "CommitWatch.h"

#include <QMetaMethod>

void CommitWatch::follow(QObject* window) {
    const QMetaMethod slot =
        metaObject()->method(metaObject()->indexOfSlot("fileWritten(QString)"));
    for (QObject* object : window->findChildren<QObject*>()) {
        const int signal = object->metaObject()->indexOfSignal("fileWritten(QString)");
        if (signal >= 0)
            connect(object, object->metaObject()->method(signal), this, slot);
    }
}

void CommitWatch::fileWritten(const QString& fileName) {
    m_committed = m_committed || fileName == m_fileName;
}
