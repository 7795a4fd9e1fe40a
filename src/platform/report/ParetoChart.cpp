#include "ParetoChart.h"

#include <algorithm>

namespace platform::report {

ParetoChart::ParetoChart(std::vector<GroupTotal> totals, int largest) {
    // Ties keep the order of the report.
    std::stable_sort(totals.begin(), totals.end(),
                     [](const GroupTotal& a, const GroupTotal& b) { return a.value > b.value; });
    const std::size_t kept = totals.size() > static_cast<std::size_t>(largest) + 1
                                 ? static_cast<std::size_t>(largest)
                                 : totals.size();
    for (std::size_t i = 0; i < kept; ++i)
        m_bars.push_back({totals[i].key, totals[i].label, totals[i].value, 0, totals[i].page, 1,
                          totals[i].series});
    if (kept < totals.size()) {
        Bar others{{},
                   QStringLiteral("Outros"),
                   0,
                   0,
                   totals[kept].page,
                   0,
                   std::vector<double>(totals[kept].series.size())};
        for (std::size_t i = kept; i < totals.size(); ++i) {
            others.value += totals[i].value;
            for (std::size_t s = 0; s < others.series.size() && s < totals[i].series.size(); ++s)
                others.series[s] += totals[i].series[s];
            others.page = std::min(others.page, totals[i].page);
            ++others.members;
        }
        m_bars.push_back(others);
    }
    // The same additions in the same order: the last share is exactly 1.
    for (const Bar& bar : m_bars)
        m_total += bar.value;
    double running = 0;
    for (Bar& bar : m_bars) {
        running += bar.value;
        bar.cumulativeShare = m_total > 0 ? running / m_total : 0;
    }
}

} // namespace platform::report
