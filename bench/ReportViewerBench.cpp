// The preview of a long report: time to page 1 over 500 thousand rows for a layout of one pass,
// of two passes, and of two passes that prints the page count; and the memory resident after
// going to the last page of the same report over 1 million rows (about 14,600 pages).

#include "AnalyticBenchReport.h"
#include "ProcessStatus.h"
#include "platform/report/ReportViewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace platform::report;
using bench::AnalyticReport;
using bench::Data;

namespace {
// The page-1 runs share one data set; the memory run drops it first, so that it reads its own
// rows (each data set names its database "Data_Base") and counts only its own memory.
std::unique_ptr<Data> pageOneData;

void releasePageOneData() {
    pageOneData.reset();
    malloc_trim(0);
    QFile peak(QStringLiteral("/proc/self/clear_refs")); // the peak starts over here
    if (peak.open(QIODevice::WriteOnly))
        peak.write("5");
}

// Range 0: the report's passes; range 1: 1 when the footer prints "Página n de m".
void previewPageOne(benchmark::State& state) {
    if (!pageOneData)
        pageOneData = std::make_unique<Data>(QString(), 500000);
    Data& d = *pageOneData;
    AnalyticReport layout(d.query.get());
    layout.report.setPasses(static_cast<int>(state.range(0)));
    if (state.range(1) == 1)
        bench::place<SystemVariable>(layout.report.pageFooter(), 160, 0.8, 20, 8)
            ->setKind(SystemVariable::Kind::PageSetDesc);
    ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.setReport(&layout.report);
    for (auto _ : state) {
        state.PauseTiming();
        d.query->close();
        d.query->open();
        state.ResumeTiming();
        viewer.generate();
        benchmark::DoNotOptimize(viewer.page(1));
    }
    state.counters["pages_read"] = viewer.pageCount();
}

// The query is read from a server on disk, so that what stays resident is the module's.
void viewerMemoryAtEnd(benchmark::State& state) {
    releasePageOneData();
    QTemporaryDir folder;
    Data d(folder.path(), static_cast<int>(state.range(0)));
    AnalyticReport layout(d.query.get());
    ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.setReport(&layout.report);
    const double before = bench::statusMB("VmRSS:");
    for (auto _ : state) {
        d.query->close();
        d.query->open();
        viewer.generate();
        viewer.lastPage();
        viewer.firstPage();
    }
    state.counters["pages"] = viewer.pageCount();
    state.counters["rss_MB"] = bench::statusMB("VmRSS:");
    state.counters["rss_growth_MB"] = bench::statusMB("VmRSS:") - before;
    state.counters["peak_MB"] = bench::statusMB("VmHWM:");
    state.counters["pages_in_memory_MB"] = static_cast<double>(viewer.pagesMemoryUse()) / 1048576.0;
}

} // namespace

BENCHMARK(previewPageOne)
    ->ArgNames({"passes", "pageCount"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(viewerMemoryAtEnd)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
