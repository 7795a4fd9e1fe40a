// The four consumption statements on generated demo data against a floor: one plain aggregate
// scan over the same movement tables. "servidor" runs a statement's translation straight on the
// test server and steps through its rows (the statement's own work); "consumo" opens it through
// the data layer and reads every row, as the report does. Counters: rows, the floor in ms, the
// run over the floor in processor time (x_piso) and the process's peak resident memory (pico_MB).
#include "BenchFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using platform::db::Variant;

// A fixed last day keeps the data sets on disk valid from one run to the next.
constexpr double kUltimoDia = 45838;
constexpr unsigned kSemente = 7823;

const char* const kPiso = "SELECT SUM(Q), COUNT(*) FROM ("
                          " SELECT QUANTIDADE_RETIRADA Q FROM KORVA_MAT.ITEM_REQUISICAO"
                          " UNION ALL SELECT QUANTIDADE FROM KORVA_VEN.REQUISICAO_PRODUTO_ITEM"
                          " UNION ALL SELECT QUANTIDADE_DEVOLVIDA FROM KORVA_MAT.ITEM_DEVOLUCAO"
                          " UNION ALL SELECT QUANTIDADE FROM KORVA_MAT.ITEM_ENTRADA)";

// Processor time: the machine is shared, so elapsed time says more about the neighbours.
double segundos(const std::function<void()>& trabalho) {
    const auto agora = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double inicio = agora();
    trabalho();
    return agora() - inicio;
}

void varrePiso(sqlite3* handle) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, kPiso, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, 0));
    sqlite3_finalize(stmt);
}

// One server per scale, generated once (bench::dataFolder) and reopened afterwards.
struct Servidor {
    explicit Servidor(std::int64_t escala) {
        server::TestServer::registerDriver();
        const QString pasta = bench::dataFolder(QStringLiteral("consumo-%1").arg(escala));
        handle = bench::openDataSet(pasta, [escala](sqlite3* h) {
            if (!server::DemoData::hasData(h))
                server::DemoData::generate(h, escala, kSemente, kUltimoDia);
        });
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(handle);
        varrePiso(handle); // the page cache as the statements will find it
        // The best of a few scans: a neighbour's burst must not make the statements look fast.
        piso = segundos([this] { varrePiso(handle); });
        for (int vez = 0; vez < 4; ++vez)
            piso = std::min(piso, segundos([this] { varrePiso(handle); }));
    }
    ~Servidor() {
        database.close();
        server::TestServer::close(handle);
    }
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;

    sqlite3* handle = nullptr;
    platform::db::Database database;
    double piso = 0; // seconds
};

std::unique_ptr<Servidor> aberto;
std::int64_t escalaAberta = 0;

Servidor& servidor(std::int64_t escala) {
    if (!aberto || escalaAberta != escala) {
        aberto.reset(); // one "Data_Base" at a time
        aberto = std::make_unique<Servidor>(escala);
        escalaAberta = escala;
    }
    return *aberto;
}

// Peak resident memory since the last reset, in MB.
double picoMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Every run starts as a report run does after staging its cost objects: the data changed, so
// the server has forgotten what its valuation routines read for the previous statement.
void esqueceRotinas(sqlite3* handle) {
    sqlite3_exec(handle, "UPDATE KORVA.CONFIG_KORVA SET ID = ID", nullptr, nullptr, nullptr);
}

// Hands freed memory back first, so that an earlier run's rows do not count as this one's peak.
void zeraPico() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The month view's DATA_INICIAL_Mnn / DATA_FINAL_Mnn: the calendar months of the year below;
// NULL for any other name.
Variant doMes(const QString& nome) {
    static const QRegularExpression mes(QStringLiteral("^DATA_(INICIAL|FINAL)_M(\\d\\d)$"));
    const QRegularExpressionMatch m = mes.match(nome);
    if (!m.hasMatch())
        return {};
    const QDate zero(1899, 12, 30);
    const QDate primeiro = zero.addDays(static_cast<qint64>(kUltimoDia) - 364);
    const QDate ultimo = zero.addDays(static_cast<qint64>(kUltimoDia));
    const QDate inicioDoMes =
        QDate(primeiro.year(), primeiro.month(), 1).addMonths(m.captured(2).toInt() - 1);
    const QDate inicio = std::max(inicioDoMes, primeiro);
    const QDate fim = std::min(inicioDoMes.addMonths(1).addDays(-1), ultimo);
    return Variant::dateTime(
        static_cast<double>(zero.daysTo(m.captured(1) == QLatin1String("INICIAL") ? inicio : fim)));
}

QStringList relatorioMensal() {
    return ConsumoSql::relatorioMensal(false, 12);
}

// A whole year, every cost object and kind, average cost, second grouping and materials shown.
Variant valor(const QString& parametro, bool detalhe) {
    static const std::map<QString, Variant> valores = {
        {QStringLiteral("DATA_INICIAL"), Variant::dateTime(kUltimoDia - 364)},
        {QStringLiteral("DATA_FINAL"), Variant::dateTime(kUltimoDia)},
        {QStringLiteral("EXIBE_OBJETO"), Variant(1.0)},
        {QStringLiteral("EXIBE_FAMILIA"), Variant(1.0)},
        {QStringLiteral("EXIBE_MATERIAL"), Variant(1.0)},
        {QStringLiteral("VALOR"), Variant(0)},
        {QStringLiteral("ESTOQUE"), Variant(1.0)},
        {QStringLiteral("ADMATERIAL"), Variant(1.0)},
        {QStringLiteral("ADSERVICO"), Variant(1.0)},
        {QStringLiteral("CODIGO_MATERIAL"), Variant(0.0)},
        {QStringLiteral("CODIGO_ALMOXARIFADO"), Variant(0.0)},
        {QStringLiteral("CODIGO_FAMILIA"), Variant(0.0)},
        {QStringLiteral("CODIGO_GRUPO"), Variant(0.0)},
        {QStringLiteral("CODIGO_EMPRESA"), Variant(0.0)},
        {QStringLiteral("TODOS_OBJ_CUSTO"), Variant(1.0)},
        {QStringLiteral("INCLUIR_FILHOS"), Variant(QStringLiteral("N"))},
    };
    const QString nome = parametro.toUpper();
    if (const Variant mes = doMes(nome); !mes.isNull())
        return mes;
    if (nome == QLatin1String("TIPO"))
        return Variant(detalhe ? 1.0 : 0.0);
    return valores.at(nome);
}

void contadores(benchmark::State& state, const Servidor& s, qint64 linhas, double pico,
                double total) {
    state.counters["linhas"] = static_cast<double>(linhas);
    state.counters["pico_MB"] = pico;
    state.counters["piso_ms"] = s.piso * 1000;
    state.counters["x_piso"] = total / static_cast<double>(state.iterations()) / s.piso;
}

void consumo(benchmark::State& state, QStringList (*texto)(), bool detalhe) {
    Servidor& s = servidor(state.range(0));
    qint64 linhas = 0;
    double pico = 0;
    double total = 0;
    for (auto _ : state) {
        esqueceRotinas(s.handle);
        zeraPico();
        total += segundos([&] {
            platform::db::Query query;
            query.setSql(texto());
            for (platform::db::Param& param : query.params())
                param.setValue(valor(param.name(), detalhe));
            query.open();
            for (linhas = 0; !query.eof(); query.next())
                ++linhas;
        });
        pico = std::max(pico, picoMB());
    }
    contadores(state, s, linhas, pico, total);
}

void servidorApenas(benchmark::State& state, QStringList (*texto)(), bool detalhe) {
    Servidor& s = servidor(state.range(0));
    const std::string sql = server::TestServer::dialect()
                                ->translate(texto().join(QLatin1Char('\n')).toStdString())
                                .back();
    qint64 linhas = 0;
    double pico = 0;
    double total = 0;
    for (auto _ : state) {
        esqueceRotinas(s.handle);
        zeraPico();
        total += segundos([&] {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(s.handle, sql.c_str(), -1, &stmt, nullptr);
            for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
                const Variant v =
                    valor(QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i) + 1), detalhe);
                if (v.type() == platform::db::VarType::String)
                    sqlite3_bind_text(stmt, i, v.toString().toUtf8().constData(), -1,
                                      SQLITE_TRANSIENT);
                else
                    sqlite3_bind_double(stmt, i, v.toDouble());
            }
            for (linhas = 0; sqlite3_step(stmt) == SQLITE_ROW;)
                ++linhas;
            sqlite3_finalize(stmt);
        });
        pico = std::max(pico, picoMB());
    }
    contadores(state, s, linhas, pico, total);
}

void piso(benchmark::State& state) {
    Servidor& s = servidor(state.range(0));
    for (auto _ : state)
        varrePiso(s.handle);
}

void escalas(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

#define KORVA_CONSUMO(nome, texto, detalhe)                                                        \
    BENCHMARK_CAPTURE(servidorApenas, nome, texto, detalhe)->Apply(escalas);                       \
    BENCHMARK_CAPTURE(consumo, nome, texto, detalhe)->Apply(escalas)

} // namespace

BENCHMARK(piso)->Apply(escalas);
KORVA_CONSUMO(Q_Relatorio, ConsumoSql::relatorio, false);
KORVA_CONSUMO(Q_RelatorioObjetoCusto, ConsumoSql::relatorioObjetoCusto, false);
KORVA_CONSUMO(Q_RelatorioDetalhe, ConsumoSql::relatorioDetalhe, true);
KORVA_CONSUMO(Q_RelatorioObjetoCustoDetalhe, ConsumoSql::relatorioObjetoCustoDetalhe, true);
// The family summary month by month over the same year, 1 July to 30 June: twelve months.
KORVA_CONSUMO(Q_RelatorioMensal, relatorioMensal, false);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    aberto.reset(); // before the data layer's registries go
    return 0;
}
