// Reading a million rows of eight columns from PostgreSQL through OdbcDriver, beside the floor:
// psql writing the same rows with COPY … TO STDOUT (to /dev/null), the best of three runs. Both are
// timed by the clock on the wall, as both include the server's work and the floor runs in another
// process. "driver" reads forward and drops each block of rows once read (the driver's own memory);
// "consulta" opens a Query that keeps every row, as the report's pipeline does.
// Counters: rows, the floor in ms, the run over the floor (x_piso) and the peak resident
// memory of the process above what it held before the run (MB_acima).
#include "PostgresServer.h"
#include "ProcessStatus.h"
#include "platform/db/Database.h"
#include "platform/db/OdbcDriver.h"
#include "platform/db/Query.h"
#include "platform/db/RowStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

const QString kLinhas =
    QStringLiteral("SELECT id, codigo, quantidade, valor, data, descricao, unidade, observacao "
                   "FROM linhas WHERE id <= %1 ORDER BY id");

PostgresServer& servidor() {
    static PostgresServer server;
    static const bool filled =
        server.error().isEmpty() &&
        server.psql(QStringLiteral("CREATE TABLE linhas AS SELECT g::bigint AS id, "
                                   "(g % 5000)::integer AS codigo, "
                                   "round((g % 1000) / 7.0, 4)::numeric(15,4) AS quantidade, "
                                   "(g % 997) * 1.25::double precision AS valor, "
                                   "timestamp '2025-01-01' + (g % 365) * interval '1 day' "
                                   "+ (g % 86400) * interval '1 second' AS data, "
                                   "('Material de consumo nº ' || (g % 5000))::varchar(60) AS "
                                   "descricao, (CASE g % 3 WHEN 0 THEN 'KG' WHEN 1 THEN 'UN' "
                                   "ELSE 'M' END)::varchar(6) AS unidade, "
                                   "(CASE WHEN g % 10 = 0 THEN NULL ELSE 'Obs ' || g END)"
                                   "::varchar(40) AS observacao "
                                   "FROM generate_series(1, 1000000) g")) &&
        server.psql(QStringLiteral("VACUUM ANALYZE linhas"));
    if (!filled)
        throw std::runtime_error(server.error().toStdString());
    return server;
}

// Hands freed memory back and resets the peak, so that a run counts only its own growth.
double startMemory() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return bench::statusMB("VmRSS:");
}

double floorMs(std::int64_t rows) {
    static std::map<std::int64_t, double> measured;
    if (measured.count(rows))
        return measured[rows];
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!servidor().psql(QStringLiteral("COPY (%1) TO STDOUT").arg(kLinhas.arg(rows))))
            throw std::runtime_error(servidor().error().toStdString());
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        best = run == 0 ? ms : std::min(best, ms);
    }
    return measured[rows] = best;
}

platform::db::Database& database() {
    static platform::db::Database* db = [] {
        platform::db::Database::registerDriver(QStringLiteral("ODBC"),
                                               std::make_shared<platform::db::OdbcDriver>());
        auto* made = new platform::db::Database;
        made->setDatabaseName(QStringLiteral("Bench"));
        made->setDriverName(QStringLiteral("ODBC"));
        // Declare/fetch keeps psqlODBC from holding the whole result in memory.
        made->setParams({QStringLiteral("SERVER NAME=") + servidor().odbcConnectionString() +
                             QStringLiteral(";UseDeclareFetch=1;Fetch=8192"),
                         QStringLiteral("USER NAME=") + servidor().user(),
                         QStringLiteral("PASSWORD=") + servidor().password()});
        return made;
    }();
    return *db;
}

void report(benchmark::State& state, std::int64_t rows, double totalMs, double baseMB) {
    const double floor = floorMs(rows);
    state.counters["linhas"] = static_cast<double>(rows);
    state.counters["piso_ms"] = floor;
    state.counters["x_piso"] = totalMs / static_cast<double>(state.iterations()) / floor;
    state.counters["MB_acima"] = bench::statusMB("VmHWM:") - baseMB;
}

// Times each iteration of read(sql, rows) by the clock on the wall.
void measure(benchmark::State& state, const std::function<std::int64_t(const QString&)>& read) {
    const std::int64_t rows = state.range(0);
    const QString sql = kLinhas.arg(rows);
    floorMs(rows);
    double totalMs = 0;
    const double baseMB = startMemory();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (read(sql) != rows)
            state.SkipWithError("linhas a menos");
        totalMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    report(state, rows, totalMs, baseMB);
}

void driver(benchmark::State& state) {
    measure(state, [](const QString& sql) {
        auto cursor = database().connection().query(sql, {});
        const auto columns = static_cast<int>(cursor->columns().size());
        platform::db::RowStore store(columns);
        std::int64_t read = 0;
        while (cursor->fetch(store))
            if (++read % 4096 == 0)
                store.reset(columns);
        return read;
    });
}

void consulta(benchmark::State& state) {
    measure(state, [](const QString& sql) {
        platform::db::Query query(nullptr, QStringLiteral("Bench"));
        query.setSql({sql});
        query.open();
        query.fetchAll();
        return static_cast<std::int64_t>(query.fetchedCount());
    });
}

} // namespace

BENCHMARK(driver)->Arg(250000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(consulta)->Arg(250000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
