#include "MessageBox.h"

#include "SilentAbort.h"

#include <QApplication>
#include <QMessageBox>

namespace platform::ui {

namespace {
MessageHook& hook() {
    static MessageHook installed;
    return installed;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    default:
        return QMessageBox::Critical;
    }
}

QString titleOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    default:
        return QStringLiteral("Erro");
    }
}
} // namespace

void setMessageHook(MessageHook installed) {
    hook() = std::move(installed);
}

void showMessage(MessageKind kind, const QString& text, QWidget* parent) {
    if (hook()) {
        hook()(kind, text);
        return;
    }
    QMessageBox box(iconOf(kind), titleOf(kind), text, QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.exec();
}

void refuse(MessageKind kind, const QString& text, QWidget* parent) {
    showMessage(kind, text, parent);
    throw SilentAbort();
}

} // namespace platform::ui
