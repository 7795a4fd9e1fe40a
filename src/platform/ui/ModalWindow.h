#pragma once

class QWidget;

namespace platform::ui {

// Shows a window modally and returns when it is closed; works for dialogs and plain windows.
void showModal(QWidget* window);

} // namespace platform::ui
