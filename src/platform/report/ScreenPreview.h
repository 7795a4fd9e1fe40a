#pragma once

class QWidget;

namespace platform::report {

class Report;

// The engine's own plain preview window, for a report sent to the screen without a window of
// the application around it.
class ScreenPreview {
public:
    static void show(Report& report, QWidget* parent = nullptr);
};

} // namespace platform::report
