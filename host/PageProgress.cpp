/*
 * Reports page progress on stderr: it connects itself to the objects under a window that have the
 * matching signal, keeps the latest page number and prints it as the total at the end.
 */
#include "PageProgress.h"

#include <QMetaMethod>
#include <cstdio>
#include <unistd.h>

PageProgress::PageProgress(QObject* owner)
    : QObject(owner), m_terminal(isatty(fileno(stderr)) != 0) {}

// The layouts live in the module, whose types the host does not share: they are found by
// their signal's signature.
void PageProgress::follow(QObject* window) {
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("pageGenerated(int)"));
    // Objects created after this call are not connected.
    for (QObject* object : window->findChildren<QObject*>()) {
        const int signal = object->metaObject()->indexOfSignal("pageGenerated(int)");
        if (signal >= 0)
            connect(object, object->metaObject()->method(signal), this, slot);
    }
}

void PageProgress::pageGenerated(int number) {
    m_pages = number;
    // A terminal rewrites one line through the carriage return; elsewhere 120 pages log only pages
    // 1, 50 and 100.
    if (m_terminal)
        std::fprintf(stderr, "\rGerando o relatório: página %d", number);
    else if (number == 1 || number % 50 == 0)
        std::fprintf(stderr, "Gerando o relatório: página %d\n", number);
}

void PageProgress::finish() {
    if (m_terminal && m_pages > 0)
        std::fputc('\n', stderr);
    if (m_pages > 0)
        std::fprintf(stderr, "%d página(s) gerada(s).\n", m_pages);
}
