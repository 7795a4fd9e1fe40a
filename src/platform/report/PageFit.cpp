#include "PageFit.h"

#include "Report.h"

#include <QPageLayout>
#include <QRectF>
#include <algorithm>

namespace platform::report {

PageFit PageFit::of(const Paper& paper, const QPageLayout& sheet) {
    QPageLayout inMillimetres(sheet);
    inMillimetres.setUnits(QPageLayout::Millimeter);
    const QRectF full = inMillimetres.fullRect();
    const QMarginsF printer = inMillimetres.minimumMargins();
    // The paper's margins stay free on the sheet too, or more where the printer needs more.
    const double left = std::max(paper.marginLeft, printer.left());
    const double top = std::max(paper.marginTop, printer.top());
    const double right = std::max(paper.marginRight, printer.right());
    const double bottom = std::max(paper.marginBottom, printer.bottom());
    const QSizeF area(full.width() - left - right, full.height() - top - bottom);
    const QSizeF content(paper.width - paper.marginLeft - paper.marginRight,
                         paper.height - paper.marginTop - paper.marginBottom);
    PageFit fit;
    fit.sheet = full.size();
    if (content.width() <= 0 || content.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return fit;
    fit.scale = std::min({1.0, area.width() / content.width(), area.height() / content.height()});
    const QPointF contentCorner(left + (area.width() - content.width() * fit.scale) / 2.0,
                                top + (area.height() - content.height() * fit.scale) / 2.0);
    fit.offset = contentCorner - QPointF(paper.marginLeft, paper.marginTop) * fit.scale;
    return fit;
}

} // namespace platform::report
