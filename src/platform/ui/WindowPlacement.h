#pragma once

class QWidget;

namespace platform::ui {

// Moves window so that its frame is centred on the free area of the screen it is on.
void centreOnScreen(QWidget& window);

} // namespace platform::ui
