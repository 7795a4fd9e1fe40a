#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform::ui {

enum class MessageKind { Information, Warning, Error };

// Shows a modal message box with a single OK. While a hook is set (tests), the hook gets the
// message instead and no box is shown.
void showMessage(MessageKind kind, const QString& text, QWidget* parent = nullptr);
// Shows the message, then ends the action silently (SilentAbort): a refusal the user has read.
[[noreturn]] void refuse(MessageKind kind, const QString& text, QWidget* parent = nullptr);

using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
void setMessageHook(MessageHook hook);

} // namespace platform::ui
