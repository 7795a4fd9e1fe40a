#pragma once

#include <QPixmap>

// The two pictures of the message window, drawn by the module itself.
namespace errors {

// Background of the whole window (479 × 209): white, a navy title strip, a navy frame and a
// light strip under the text where the button sits.
QPixmap messageBackground();
// The small picture beside the message (48 × 49): a warning sign.
QPixmap messageIcon();

} // namespace errors
