#pragma once

#include "Font.h"

#include <QFont>
#include <QString>
#include <cstdint>

namespace platform::report {

using FontId = std::uint8_t;

// The fonts every page refers to by a small id, with their metrics in millimetres measured on
// a device-independent reference, so that pages stay small and layout does not depend on a
// screen or printer.
class FontRegistry {
public:
    static FontId idOf(const Font& font);
    static const Font& font(FontId id);
    // The installed family that stands in for a layout's font name (Arial -> Liberation Sans).
    static QString family(const QString& name);
    // A Qt font at the font's point size.
    static QFont qfont(FontId id);

    static double textWidth(FontId id, const QString& text);
    static double ascent(FontId id);
    static double lineHeight(FontId id);
};

} // namespace platform::report
