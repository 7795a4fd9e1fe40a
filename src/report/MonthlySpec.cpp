#include "LayoutSpec.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace layout {

namespace {

// A4 on its side, the same margins.
constexpr double kLandscapeWidth = 297.0 - 2 * 6.35;
constexpr double kUprightWidth = 197.3;
// Thirteen figures of up to 99.999.999,99 at 7 pt, the total at the printable area's edge.
constexpr double kFigureWidth = 16.5;
constexpr double kFigureStep = 17.3;
// The value under the quantity on a two-line line.
constexpr double kSecondLine = 3.0;
constexpr double kTags = 8.0;

const char* const kValues[] = {"VALOR_M01", "VALOR_M02", "VALOR_M03", "VALOR_M04",
                               "VALOR_M05", "VALOR_M06", "VALOR_M07", "VALOR_M08",
                               "VALOR_M09", "VALOR_M10", "VALOR_M11", "VALOR_M12"};
const char* const kQuantities[] = {"QUANTIDADE_M01", "QUANTIDADE_M02", "QUANTIDADE_M03",
                                   "QUANTIDADE_M04", "QUANTIDADE_M05", "QUANTIDADE_M06",
                                   "QUANTIDADE_M07", "QUANTIDADE_M08", "QUANTIDADE_M09",
                                   "QUANTIDADE_M10", "QUANTIDADE_M11", "QUANTIDADE_M12"};
const char* const kCaptions[] = {"lblMes01", "lblMes02", "lblMes03", "lblMes04",
                                 "lblMes05", "lblMes06", "lblMes07", "lblMes08",
                                 "lblMes09", "lblMes10", "lblMes11", "lblMes12"};

// One month's (or the total's) figures: the value, and the quantity above it when asked; the
// caption goes over the first line.
void addFigures(std::vector<Column>& columns, const char* quantity, const char* value,
                const char* caption, const char* captionName, double left, bool quantities) {
    if (quantities)
        columns.push_back({.field = quantity,
                           .left = left,
                           .width = kFigureWidth,
                           .right = true,
                           .caption = caption,
                           .captionName = captionName});
    columns.push_back({.field = value,
                       .left = left,
                       .width = kFigureWidth,
                       .right = true,
                       .caption = quantities ? nullptr : caption,
                       .captionName = quantities ? nullptr : captionName,
                       .top = quantities ? kSecondLine : 0});
}

} // namespace

double printableWidth(const LayoutSpec& spec) {
    return spec.months > 0 ? kLandscapeWidth : kUprightWidth;
}

LayoutSpec monthlySpec(const QString& summary, int months, bool quantities) {
    const std::pair<const char*, const char*> names[] = {
        {"ppReport_FOM", "ppReport_FOM_Mensal"}, {"ppReport_FO", "ppReport_FO_Mensal"},
        {"ppReport_FM", "ppReport_FM_Mensal"},   {"ppReport_F", "ppReport_F_Mensal"},
        {"ppReport_OFM", "ppReport_OFM_Mensal"}, {"ppReport_OF", "ppReport_OF_Mensal"},
        {"ppReport_OM", "ppReport_OM_Mensal"},   {"ppReport_O", "ppReport_O_Mensal"}};
    const auto found = std::find_if(std::begin(names), std::end(names), [&](const auto& entry) {
        return summary == QLatin1String(entry.first);
    });
    if (found == std::end(names))
        throw std::logic_error("no summary named " + summary.toStdString());
    LayoutSpec spec = layoutSpec(summary);
    spec.name = found->second;
    spec.months = std::clamp(months, 1, 12);
    spec.monthQuantities = quantities;
    const double figures = kLandscapeWidth - (spec.months + 1) * kFigureStep + 0.8;
    // Two-line lines say which line is which in front of the figures.
    spec.columns = narrowedTo(spec.columns, quantities ? figures - kTags : figures);
    for (int i = 0; i < spec.months; ++i)
        addFigures(spec.columns, kQuantities[i], kValues[i], "-", kCaptions[i],
                   figures + i * kFigureStep, quantities);
    addFigures(spec.columns, "QUANTIDADE", "VALOR", "Total", "lblMesTotal",
               figures + spec.months * kFigureStep, quantities);
    spec.shortRuleLeft = figures - 2.0;
    if (quantities) {
        spec.detailHeight = std::max(spec.detailHeight, 2 * kSecondLine + 0.4);
        for (GroupSpec& group : spec.groups)
            if (group.footerHeight > 0)
                group.footerHeight += kSecondLine;
        spec.summaryHeight += kSecondLine;
    }
    return spec;
}

} // namespace layout
