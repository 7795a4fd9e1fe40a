// A Pareto chart's bars: largest first, the rest past the fifteenth in "Outros", the
// cumulative share of the whole.
#include "platform/report/ParetoChart.h"

#include <gtest/gtest.h>

using platform::report::GroupTotal;
using platform::report::ParetoChart;

namespace {
// Totals named by their position, each on the page of its number.
std::vector<GroupTotal> totals(const std::vector<double>& values) {
    std::vector<GroupTotal> result;
    for (std::size_t i = 0; i < values.size(); ++i)
        result.push_back(
            {QString::number(i), QStringLiteral("G%1").arg(i), values[i], static_cast<int>(i) + 1});
    return result;
}

QStringList labels(const ParetoChart& chart) {
    QStringList result;
    for (const ParetoChart::Bar& bar : chart.bars())
        result << bar.label;
    return result;
}
} // namespace

TEST(ParetoChartTest, LargestFirstTiesInReportOrder) {
    const ParetoChart chart(totals({10, 40, 10, 40}));
    EXPECT_EQ(labels(chart), QStringList({"G1", "G3", "G0", "G2"}));
    std::vector<double> shares;
    for (const ParetoChart::Bar& bar : chart.bars())
        shares.push_back(bar.cumulativeShare);
    EXPECT_EQ(shares, std::vector<double>({0.4, 0.8, 0.9, 1.0}));
    EXPECT_EQ(chart.total(), 100);
}

// Seventeen totals: fifteen bars and "Outros" with the two smallest, on the earlier page of the
// two. Sixteen: every one by name, since "Outros" would stand for a single one.
TEST(ParetoChartTest, TheRestPastTheFifteenthIsOutros) {
    std::vector<double> values;
    for (int i = 0; i < 17; ++i)
        values.push_back(i == 3 ? 0.5 : 100 - i);
    const ParetoChart chart(totals(values));
    ASSERT_EQ(chart.bars().size(), 16u);
    const ParetoChart::Bar& outros = chart.bars().back();
    EXPECT_EQ(outros.label, "Outros");
    EXPECT_EQ(outros.key, QString());
    EXPECT_EQ(outros.members, 2);
    EXPECT_DOUBLE_EQ(outros.value, 84 + 0.5);
    EXPECT_EQ(outros.page, 4);
    EXPECT_EQ(outros.cumulativeShare, 1.0);

    values.pop_back();
    const ParetoChart sixteen(totals(values));
    EXPECT_EQ(sixteen.bars().size(), 16u);
    EXPECT_FALSE(labels(sixteen).contains("Outros"));
}

// Returns can make a total negative: it sorts last and the shares are of the net whole; with
// nothing positive overall there is no share to show.
TEST(ParetoChartTest, NegativeAndEmptyTotals) {
    const ParetoChart chart(totals({-20, 60, 10}));
    EXPECT_EQ(labels(chart), QStringList({"G1", "G2", "G0"}));
    EXPECT_DOUBLE_EQ(chart.bars()[0].cumulativeShare, 1.2);
    EXPECT_EQ(chart.bars()[2].cumulativeShare, 1.0);

    const ParetoChart nothing(totals({-5, 5}));
    EXPECT_EQ(nothing.bars()[0].cumulativeShare, 0);
    EXPECT_TRUE(ParetoChart(std::vector<GroupTotal>{}).isEmpty());
}
