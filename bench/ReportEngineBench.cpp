// Generation of a detailed, analytic-like report into a PDF over 10 and 100 thousand rows,
// against a floor: the same texts drawn by a bare QPdfWriter loop.

#include "AnalyticBenchReport.h"
#include "platform/report/FontRegistry.h"
#include "platform/report/PageGenerator.h"
#include "platform/report/PdfDevice.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <map>

using namespace platform::report;
using bench::AnalyticReport;
using bench::Data;

namespace {

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One in-memory server, refilled when the row count changes; kept to the end of the process.
Data& data(int rows) {
    static Data* shared = nullptr;
    if (!shared || shared->rows != rows) {
        delete shared;
        shared = new Data(QString(), rows);
    }
    return *shared;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The whole road: the query opened and read, pages generated and written to PDF.
// The heap is sampled as each page ends, so that the engine's own growth shows apart from the
// rows the query keeps.
void reportToPdf(benchmark::State& state) {
    Data& d = data(static_cast<int>(state.range(0)));
    AnalyticReport layout(d.query.get());
    layout.pipeline.setCloseDataSet(true);
    const QString file = folder().filePath(QStringLiteral("relatorio.pdf"));
    std::size_t peak = 0;
    layout.report.pageFooter()->beforePrint = [&](Band&) { peak = std::max(peak, heapInUse()); };
    int pages = 0;
    std::size_t rowsHeld = 0;
    std::size_t engineGrowth = 0;
    double writing = 0;
    for (auto _ : state) {
        const std::size_t start = heapInUse();
        d.query->open();
        d.query->fetchAll();
        const std::size_t fetched = peak = heapInUse();
        const double began = cpuSeconds();
        pages = PdfDevice::write(layout.report, file);
        writing += cpuSeconds() - began;
        rowsHeld = fetched - start;
        engineGrowth = peak - fetched;
    }
    state.counters["pages"] = pages;
    // Generation and PDF output together, after the query has been read.
    state.counters["cpu_ms_per_page"] =
        writing * 1000.0 / static_cast<double>(state.iterations()) / pages;
    state.counters["kB_per_page"] = static_cast<double>(QFileInfo(file).size()) / 1024.0 / pages;
    state.counters["query_rows_MB"] = static_cast<double>(rowsHeld) / 1048576.0;
    state.counters["engine_growth_MB"] = static_cast<double>(engineGrowth) / 1048576.0;
}

// The floor: the same texts drawn straight into a QPdfWriter, with nothing else to do.
void floorPdf(benchmark::State& state) {
    Data& d = data(static_cast<int>(state.range(0)));
    AnalyticReport layout(d.query.get());
    layout.pipeline.setCloseDataSet(true);
    std::vector<Page> pages;
    PageGenerator generator(layout.report);
    while (auto page = generator.next())
        pages.push_back(std::move(*page));
    std::size_t kept = 0;
    for (const Page& page : pages)
        kept += page.memoryUse();
    std::map<FontId, QFont> fonts;
    const QString file = folder().filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        const double scale = writer.logicalDpiX() / 25.4;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            for (const TextItem& text : pages[i].texts) {
                auto found = fonts.find(text.font);
                if (found == fonts.end())
                    found = fonts.emplace(text.font, FontRegistry::qfont(text.font)).first;
                painter.setFont(found->second);
                painter.drawText(QPointF(text.x * scale, (text.y + 2.5) * scale), text.text);
            }
        }
        painter.end();
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["kept_kB_per_page"] = static_cast<double>(kept) / 1024.0 / pages.size();
}

} // namespace

BENCHMARK(reportToPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(floorPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
