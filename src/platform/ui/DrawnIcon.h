#pragma once

#include <QIcon>
#include <QSize>
#include <functional>

class QPainter;

namespace platform::ui {

// An icon drawn by code, painted anew for each device pixel ratio up to 3 so that it stays
// sharp at any screen scale; drawing paints in logical pixels of size.
QIcon drawnIcon(QSize size, const std::function<void(QPainter&)>& drawing);

} // namespace platform::ui
