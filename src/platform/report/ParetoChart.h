#pragma once

#include "GroupTotals.h"

#include <QString>
#include <vector>

namespace platform::report {

// A Pareto chart's data: the largest totals as bars in descending order, the rest in one last
// bar "Outros", and each bar's cumulative share of the whole.
class ParetoChart {
public:
    struct Bar {
        QString key; // empty for "Outros"
        QString label;
        double value = 0;
        // Of the sum of every total, up to and including this bar (1 = 100%); 0 when that sum
        // is not positive.
        double cumulativeShare = 0;
        int page = 0;                    // the first page of the bar's keys
        int members = 1;                 // the keys the bar stands for
        std::vector<double> series = {}; // GroupTotal::series, "Outros" adding theirs up
    };

    static constexpr int kLargest = 15;

    ParetoChart() = default;
    // Keeps the largest totals whole; two or more past them go into "Outros".
    explicit ParetoChart(std::vector<GroupTotal> totals, int largest = kLargest);

    const std::vector<Bar>& bars() const { return m_bars; }
    bool isEmpty() const { return m_bars.empty(); }
    double total() const { return m_total; }

private:
    std::vector<Bar> m_bars;
    double m_total = 0;
};

} // namespace platform::report
