#pragma once

#include <QColor>
#include <array>

namespace platform::report::chart {

// The colours of a chart's series, in the preview and the workbook alike: the first is the one
// series of a plain chart; none is the cumulative line's red.
inline constexpr std::array<const char*, 12> kSeriesColors = {
    "4F81BD", "F79646", "9BBB59", "8064A2", "4BACC6", "2C4D75",
    "B65708", "5F7530", "4D3B62", "276A7C", "D4A017", "7F7F7F"};

inline QColor seriesColor(std::size_t index) {
    return QColor(QLatin1Char('#') + QLatin1String(kSeriesColors[index % kSeriesColors.size()]));
}

} // namespace platform::report::chart
