#include "SheetColumns.h"

#include "Band.h"
#include "Group.h"
#include "Label.h"
#include "Report.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
// Captions sit on their column's edge within this distance.
constexpr double kEdge = 0.6;

double rightEdge(const TextElement& element) {
    return element.left() + element.width();
}
} // namespace

SheetColumns::SheetColumns(const Report& report) {
    for (const BandLine& line : bandLines(*report.detail()))
        for (const TextElement* element : line.elements)
            m_columns.push_back({element->left(), rightEdge(*element), {}});
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const Column& a, const Column& b) { return a.left < b.left; });
    // Fields of a two-line detail standing one above the other share their column.
    const auto same = [](const Column& a, const Column& b) {
        return std::abs(a.left - b.left) < kEdge && std::abs(a.right - b.right) < kEdge;
    };
    m_columns.erase(std::unique(m_columns.begin(), m_columns.end(), same), m_columns.end());
    const std::vector<Group*>& groups = report.groups();
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        if (findCaptions(*(*group)->header()))
            return;
    findCaptions(*report.pageHeader());
}

bool SheetColumns::findCaptions(const Band& band) {
    for (const BandLine& line : bandLines(band)) {
        if (!isCaptionLine(line))
            continue;
        for (const TextElement* element : line.elements)
            m_columns[alignedColumn(*element)].caption =
                static_cast<const Label*>(element)->caption();
        return true;
    }
    return false;
}

// A line of captions holds only labels, each on the edge of a column it names, over at
// least half of the columns.
bool SheetColumns::isCaptionLine(const BandLine& line) const {
    if (line.elements.size() < 2 || line.elements.size() * 2 < m_columns.size())
        return false;
    return std::all_of(line.elements.begin(), line.elements.end(), [this](const auto* element) {
        return qobject_cast<const Label*>(element) && alignedColumn(*element) >= 0;
    });
}

int SheetColumns::alignedColumn(const TextElement& label) const {
    const bool right = label.alignment().testFlag(Qt::AlignRight);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        if (right ? std::abs(rightEdge(label) - column.right) < kEdge
                  : std::abs(label.left() - column.left) < kEdge)
            return static_cast<int>(i);
    }
    return -1;
}

int SheetColumns::columnOf(const TextElement& element) const {
    int best = -1;
    double bestOverlap = 0;
    double nearest = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        const double overlap =
            std::min(rightEdge(element), column.right) - std::max(element.left(), column.left);
        const double distance = std::max(column.left - element.left(), 0.0) +
                                std::max(element.left() - column.right, 0.0);
        if (overlap > bestOverlap || (bestOverlap <= 0 && (best < 0 || distance < nearest))) {
            best = static_cast<int>(i);
            bestOverlap = std::max(overlap, 0.0);
            nearest = distance;
        }
    }
    return best;
}

} // namespace platform::report
