#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Generating the demo data into a server folder (files), as the demo host does; the argument is
// the number of material-requisition items.
static void BM_DemoDataToFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        sqlite3* db = server::TestServer::open(folder.path(), "demo");
        state.ResumeTiming();
        server::DemoData::generate(db, state.range(0), 1);
        state.PauseTiming();
        server::TestServer::close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DemoDataToFolder)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

static void BM_DemoDataInMemory(benchmark::State& state) {
    sqlite3* db = server::TestServer::open(QString(), "demo");
    for (auto _ : state)
        server::DemoData::generate(db, state.range(0), 1);
    server::TestServer::close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DemoDataInMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
