// The Pareto chart of the summary layouts over the demo data: what it adds up, where a bar
// leads in the preview, and what the "Gráfico" tab shows for a detailed layout.
#include "LayoutFixture.h"
#include "forms/U_Preview.h"
#include "platform/report/Band.h"
#include "platform/report/DBCalc.h"
#include "platform/report/Group.h"
#include "platform/report/GroupTotals.h"
#include "platform/report/ParetoChart.h"
#include "platform/report/ParetoChartView.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ModalDriver.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using namespace platform::report;

namespace {
struct Summary {
    int opcao;
    bool segundo;
    bool materiais;
};
// ppReport_FOM, ppReport_F, ppReport_OF, ppReport_O: with and without a group.
const Summary kSummaries[] = {
    {0, true, true}, {0, false, false}, {1, true, false}, {1, false, false}};

double valorOf(const Band& band) {
    for (const DBCalc* calc : band.findChildren<const DBCalc*>())
        if (calc->dataField() == QLatin1String("VALOR"))
            return calc->value();
    return 0;
}
} // namespace

class LayoutChartTest : public LayoutFixture {
protected:
    // Shows the layout in the preview, opens its "Gráfico" tab and hands the window to check
    // once the tab has settled.
    void preview(Report& report, const std::function<void(TF_Preview&, QTabWidget&)>& check) {
        TF_Preview window(nullptr);
        bool checked = false;
        platform::ui::onNextModal([&](QWidget*) {
            window.resize(1200, 760);
            QApplication::processEvents();
            auto* side = window.findChild<QTabWidget*>(QStringLiteral("PanelEstrutura"));
            side->setCurrentWidget(window.Grafico);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.ppViewer1->isFinished(); }, 20000));
            QApplication::processEvents();
            check(window, *side);
            checked = true;
            window.B_Sair->click();
        });
        window.Execute(report);
        EXPECT_TRUE(checked);
    }
};

// Each key adds up to its first-level group's own total (the group footer's sum; the detail
// lines' where the layout has no group), in the report's order, starting on the page of the
// group's header; the chart keeps the largest, puts the rest in "Outros" and ends at 100%.
TEST_F(LayoutChartTest, ChartTotalsAreTheReportsGroupTotals) {
    demoData();
    for (const Summary& summary : kSummaries) {
        Report& report = demoLayout(
            SelecaoLayout::escolhe(summary.opcao, false, summary.segundo, summary.materiais));
        SCOPED_TRACE(report.objectName().toStdString());
        GroupTotals totals(report);
        const Group* first = report.groups().empty() ? nullptr : report.groups().front();
        std::vector<double> footers;
        std::vector<int> headerPages;
        double grandTotal = 0;
        PageGenerator generator(report);
        generator.bandPrinted = [&](const Band& band, const RenderContext& context) {
            totals.bandPrinted(band, context);
            if (first && &band == first->header())
                headerPages.push_back(context.pageNumber);
            if (first && &band == first->footer())
                footers.push_back(valorOf(band));
            if (band.kind() == Band::Kind::Summary)
                grandTotal = valorOf(band);
        };
        while (generator.next()) {
        }
        const std::vector<GroupTotal> result = totals.totals();
        ASSERT_GT(result.size(), 3u);
        double sum = 0;
        for (std::size_t i = 0; i < result.size(); ++i) {
            sum += result[i].value;
            if (first) {
                ASSERT_EQ(result.size(), footers.size());
                EXPECT_EQ(result[i].value, footers[i]) << result[i].label.toStdString();
                EXPECT_EQ(result[i].page, headerPages[i]) << result[i].label.toStdString();
            }
        }
        EXPECT_NEAR(sum, grandTotal, 0.005);

        const ParetoChart chart(result);
        const auto& bars = chart.bars();
        EXPECT_LE(bars.size(), 16u);
        EXPECT_EQ(bars.size() == 16 && result.size() > 16, bars.back().label == "Outros");
        EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end() - (result.size() > 16 ? 1 : 0),
                                   [](const auto& a, const auto& b) { return a.value > b.value; }));
        EXPECT_NEAR(chart.total(), grandTotal, 0.005);
        EXPECT_EQ(bars.back().cumulativeShare, 1.0);
    }
}

// In the preview the tab fills once every page exists; a click on a bar shows the page where
// its group starts, a double-click hands over the group's key. Pictures for the gallery.
TEST_F(LayoutChartTest, ClickingABarShowsTheFirstPageOfItsGroup) {
    demoData();
    const std::pair<Summary, const char*> cases[] = {{{0, true, true}, "grafico-familia.png"},
                                                     {{1, true, false}, "grafico-objeto.png"}};
    for (const auto& [summary, picture] : cases) {
        Report& report = demoLayout(
            SelecaoLayout::escolhe(summary.opcao, false, summary.segundo, summary.materiais));
        SCOPED_TRACE(report.objectName().toStdString());
        preview(report, [&](TF_Preview& window, QTabWidget& side) {
            EXPECT_TRUE(side.isTabEnabled(side.indexOf(window.Grafico)));
            EXPECT_EQ(window.Grafico->message(), QString());
            ParetoChartView* view = window.Grafico->view();
            const auto& bars = view->chart().bars();
            ASSERT_GT(bars.size(), 3u);
            window.grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/") + picture);

            // The last named bar whose group starts past page 1.
            auto bar = std::find_if(bars.rbegin(), bars.rend(),
                                    [](const auto& b) { return !b.key.isEmpty() && b.page > 1; });
            ASSERT_NE(bar, bars.rend());
            const int index = static_cast<int>(std::distance(bar, bars.rend())) - 1;
            const QPoint centre = view->barRect(index).center().toPoint();
            QTest::mouseClick(view, Qt::LeftButton, {}, centre);
            EXPECT_EQ(window.ppViewer1->currentPage(), bar->page);
            const auto& headers = window.ppViewer1->outline(bar->page);
            EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [&](const OutlineItem& item) {
                return item.text.contains(bar->label);
            })) << bar->label.toStdString();

            QSignalSpy drill(window.Grafico, &ReportChart::barDoubleClicked);
            QTest::mouseDClick(view, Qt::LeftButton, {}, centre);
            ASSERT_EQ(drill.size(), 1);
            EXPECT_EQ(drill.at(0).at(0).toString(), bar->key);
            EXPECT_EQ(drill.at(0).at(1).toString(), bar->label);
        });
    }
}

// A detailed layout has no chart: its tab is disabled, says why when pointed at, and reads so.
TEST_F(LayoutChartTest, DetailedLayoutsHaveNoChart) {
    demoData();
    Report& report = demoLayout(SelecaoLayout::escolhe(0, true, false, false));
    ASSERT_FALSE(report.hasChart());
    preview(report, [](TF_Preview& window, QTabWidget& side) {
        const int tab = side.indexOf(window.Grafico);
        EXPECT_FALSE(side.isTabEnabled(tab));
        EXPECT_TRUE(side.tabToolTip(tab).contains(QStringLiteral("resumidos")));
        EXPECT_TRUE(window.Grafico->message().contains(QStringLiteral("não tem gráfico")));
    });
}
