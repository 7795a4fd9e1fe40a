// The reading tools of the preview: what the outline, the page pictures and the text search add
// to generating every page of a 10,000-row report (viewerGenerateAll/0 without them, /1 with
// them attached to the viewer), and the time a search takes across about 1,000 pages.

#include "AnalyticBenchReport.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportSearch.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/report/ReportViewer.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace platform::report;
using bench::AnalyticReport;
using bench::Data;

namespace {

// The tools as the preview attaches them.
struct ReadingTools {
    explicit ReadingTools(ReportViewer& viewer)
        : outline(viewer.pages()), thumbnails(viewer.pages()), search(viewer.pages()) {}
    ReportOutline outline;
    ReportThumbnails thumbnails;
    ReportSearch search;
};

// Range 0: 1 with the tools attached.
void viewerGenerateAll(benchmark::State& state) {
    // Each run has its own data: one "Data_Base" at a time.
    Data d(QString(), 10000);
    AnalyticReport layout(d.query.get());
    ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.setReport(&layout.report);
    std::unique_ptr<ReadingTools> tools;
    if (state.range(0) == 1)
        tools = std::make_unique<ReadingTools>(viewer);
    for (auto _ : state) {
        state.PauseTiming();
        d.query->close();
        d.query->open();
        state.ResumeTiming();
        viewer.generate();
        viewer.generateAll();
    }
    state.counters["pages"] = viewer.pageCount();
    if (tools)
        state.counters["outline_nodes"] = tools->outline.topLevelItemCount();
}

// A search for a word of every detail line's description, accents typed without accents,
// across the pages of a report already generated.
void searchAcrossPages(benchmark::State& state) {
    Data d(QString(), 70000);
    AnalyticReport layout(d.query.get());
    ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.setReport(&layout.report);
    ReportSearch search(viewer.pages());
    viewer.generate();
    viewer.generateAll();
    for (auto _ : state)
        search.find(QStringLiteral("numero 99"));
    state.counters["pages"] = viewer.pageCount();
    state.counters["matches"] = search.count();
}

} // namespace

BENCHMARK(viewerGenerateAll)
    ->ArgName("tools")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(searchAcrossPages)->Unit(benchmark::kMillisecond)->Iterations(5);
