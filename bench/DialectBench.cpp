// The Oracle dialect: translating the consumption statements (the first time, then from the
// cache) and the per-row cost of the Oracle functions against SQLite's own.
#include "NestedSql.h"
#include "report/sql/ConsumoSql.h"
#include "server/dialect/OracleDialect.h"
#include "server/dialect/StatementTranslator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

std::string statement(int index) {
    const QStringList texts[] = {ConsumoSql::relatorio(), ConsumoSql::relatorioObjetoCusto(),
                                 ConsumoSql::relatorioDetalhe(),
                                 ConsumoSql::relatorioObjetoCustoDetalhe()};
    return texts[index].join(QLatin1Char('\n')).toStdString();
}

void translateUncached(benchmark::State& state) {
    const std::string sql = statement(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(server::dialect::translateStatement(sql));
    state.SetLabel(std::to_string(sql.size()) + " characters");
}
BENCHMARK(translateUncached)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void translateCached(benchmark::State& state) {
    const std::string sql = statement(static_cast<int>(state.range(0)));
    server::OracleDialect dialect;
    dialect.translate(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(dialect.translate(sql));
}
BENCHMARK(translateCached)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Statements n items wide or deep: translation time must grow linearly with the text.
void translateShape(benchmark::State& state, const std::string& (*shape)(int64_t)) {
    const std::string sql = shape(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(server::dialect::translateStatement(sql));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sql.size()));
}

const std::string& wideDecodes(int64_t n) {
    static std::string sql;
    sql = "SELECT " + nestedSql("DECODE(DUMMY, NULL, 1, 'X', 2, 3) + ", "0", "", n) + " FROM DUAL";
    return sql;
}
const std::string& wideOperators(int64_t n) {
    static std::string sql;
    sql = "SELECT " + nestedSql("A / 2 || ", "B", "", n) + " FROM DUAL";
    return sql;
}
// Nesting stays within the adapter's bound of 128 levels, then the statement grows wide.
const std::string& nestedDecodes(int64_t n) {
    static std::string sql;
    sql = "SELECT " + nestedSql("DECODE(A, NULL, ", "B", ", 2)", std::min<int64_t>(n, 120)) +
          nestedSql(" + NVL(C, 0)", "", "", n) + " FROM DUAL";
    return sql;
}

BENCHMARK_CAPTURE(translateShape, wide_decodes, wideDecodes)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(translateShape, wide_operators, wideOperators)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(translateShape, nested_decodes, nestedDecodes)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

constexpr int kRows = 200000;

sqlite3* rowsDatabase() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    server::registerOracleFunctions(db);
    sqlite3_exec(db,
                 "CREATE TABLE T(CODIGO INTEGER, NOME TEXT, VALOR REAL);"
                 "WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 200000) "
                 "INSERT INTO T SELECT X % 1000, 'Material ' || (X % 97), X * 0.37 FROM N",
                 nullptr, nullptr, nullptr);
    return db;
}

// One aggregate over every row of T, computing the expression per row.
void perRow(benchmark::State& state, const char* expression) {
    sqlite3* db = rowsDatabase();
    const std::string sql = std::string("SELECT COUNT(") + expression + ") FROM T";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(perRow, floor_column, "VALOR")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perRow, sqlite_concat, "CODIGO || ' - ' || NOME")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perRow, oracle_concat, "ORA_CONCAT(CODIGO, ' - ', NOME)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perRow, oracle_round, "ROUND(VALOR * 1.675, 2)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perRow, oracle_upper, "UPPER(NOME)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perRow, decode_case, "CASE CODIGO WHEN 0 THEN NULL ELSE VALOR END")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
