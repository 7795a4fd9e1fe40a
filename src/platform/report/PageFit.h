#pragma once

#include <QPointF>
#include <QSizeF>

class QPageLayout;

namespace platform::report {

struct Paper;

// Where the pages of a report's paper land on the sheet they print on: the area inside the
// paper's margins, scaled down (proportions kept) to the area the sheet and its printer can
// print, and centred there; at 100 % when it fits. The report's own paper maps onto itself.
struct PageFit {
    double scale = 1.0;
    QPointF offset; // millimetres on the sheet where the paper's corner lands
    QSizeF sheet;   // the sheet in millimetres, as it lies (orientation applied)

    static PageFit of(const Paper& paper, const QPageLayout& sheet);
    QPointF map(QPointF paperPoint) const { return offset + paperPoint * scale; }
};

} // namespace platform::report
