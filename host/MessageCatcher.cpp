#include "MessageCatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
constexpr int kTickMs = 20;

QString modalText(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box->text();
    if (auto* memo = modal->findChild<QPlainTextEdit*>())
        return memo->toPlainText();
    if (auto* rich = modal->findChild<QTextEdit*>())
        return rich->toPlainText();
    return modal->windowTitle();
}
} // namespace

// A modal window runs its own event loop inside the call that opened it, where this timer
// keeps ticking.
MessageCatcher::MessageCatcher() {
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &MessageCatcher::closeMessage);
    m_tick.start();
}

void MessageCatcher::closeMessage() {
    QWidget* modal = QApplication::activeModalWidget();
    // The report window and its previews are the run's own: it answers them.
    if (!modal || modal->inherits("TF_RConsumoObjetoCusto") || modal->inherits("TF_Preview"))
        return;
    if (m_first.isEmpty())
        m_first = modalText(modal);
    modal->close();
}
