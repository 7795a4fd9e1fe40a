#include "SheetColumnWidths.h"

#include "FontRegistry.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
// The widest column a spreadsheet allows.
constexpr double kMaxWidth = 255;

double digitsWide(const QString& text, bool bold) {
    const FontId font = FontRegistry::idOf(Font{QStringLiteral("Arial"), 11, bold, false});
    return FontRegistry::textWidth(font, text) / FontRegistry::textWidth(font, QStringLiteral("0"));
}
} // namespace

void SheetColumnWidths::note(int column, const QString& text, bool bold, bool isNumber,
                             bool spills) {
    if (spills || text.isEmpty())
        return;
    double width = std::ceil(digitsWide(text, bold) + kMargin);
    width = std::min(width, isNumber ? kMaxWidth : kMaxTextWidth);
    double& widest = m_widths[column];
    widest = std::max(widest, width);
}

} // namespace platform::report
