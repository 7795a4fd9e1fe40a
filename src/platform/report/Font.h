#pragma once

#include <QString>

namespace platform::report {

// A font as a layout names it; sizes in points.
struct Font {
    QString name = QStringLiteral("Arial");
    double size = 8.0;
    bool bold = false;
    bool italic = false;

    bool operator==(const Font& other) const = default;
};

} // namespace platform::report
