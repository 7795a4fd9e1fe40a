// The material pick list over 100 thousand and 1 million materials: how long until the dialog
// shows its first rows, and how long a "Contendo" search takes (a common word, found at once,
// and a text that no material holds, which reads the whole table). Wall time is the measured
// time; the counter cpu_ms gives the process's own processor time, since the machine is shared.
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/Database.h"
#include "platform/ui/GridView.h"
#include "platform/ui/SilentAbort.h"
#include "server/TestServer.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

// The report window's material statement.
const QString kMateriais = QStringLiteral(
    "SELECT /*PRG#7823*/ CODIGO_MATERIAL \"Código\", NOME \"Material\" FROM KORVA_MAT.MATERIAL "
    "WHERE CODIGO_MATERIAL > 0 ORDER BY NOME");

const char* const kPalavras[] = {"PARAFUSO SEXTAVADO", "PORCA",    "ARRUELA LISA",
                                 "CABO FLEXIVEL",      "TUBO PVC", "LUVA DE RASPA",
                                 "DISJUNTOR",          "CONECTOR"};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// One in-memory server per size, filled with plain inserts in one transaction.
struct Servidor {
    explicit Servidor(int materiais) {
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        exec(handle, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle,
                           "INSERT INTO KORVA_MAT.MATERIAL(CODIGO_MATERIAL, NOME) VALUES (?1, ?2)",
                           -1, &insert, nullptr);
        for (int codigo = 1; codigo <= materiais; ++codigo) {
            const QByteArray nome = QByteArray(kPalavras[codigo % 8]) + ' ' +
                                    QByteArray::number(codigo * 7919 % materiais);
            sqlite3_bind_int(insert, 1, codigo);
            sqlite3_bind_text(insert, 2, nome.constData(), static_cast<int>(nome.size()),
                              SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(handle, "COMMIT");
    }
    ~Servidor() { server::TestServer::close(handle); }
    sqlite3* handle = nullptr;
};

// The servers, "Data_Base" and the dialog; made after and freed before the application.
struct Bancada {
    std::map<int, std::unique_ptr<Servidor>> servidores;
    platform::db::Database database;
    lookup::TF_PesquisaGlobal5 dialog;
};
std::unique_ptr<Bancada> bancada;

// The dialog with "Data_Base" attached to the server of the given size.
lookup::TF_PesquisaGlobal5& dialogo(int materiais) {
    auto& servidor = bancada->servidores[materiais];
    if (!servidor)
        servidor = std::make_unique<Servidor>(materiais);
    bancada->database.close();
    bancada->database.setDatabaseName(QStringLiteral("Data_Base"));
    bancada->database.attach(servidor->handle);
    return bancada->dialog;
}

// Runs the material pick list once; inside its modal loop, measures work() and cancels.
void comDialogo(benchmark::State& state, bool incluiAbertura,
                const std::function<void(lookup::TF_PesquisaGlobal5&)>& work) {
    auto& dialog = dialogo(static_cast<int>(state.range(0)));
    auto* grid = dialog.findChild<platform::ui::GridView*>(QStringLiteral("DBGrid1"));
    double totalCpu = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        double cpu = cpuSeconds();
        double elapsed = 0;
        wall.start();
        QTimer::singleShot(0, &dialog, [&] {
            if (!incluiAbertura) {
                wall.restart();
                cpu = cpuSeconds();
            }
            work(dialog);
            grid->viewport()->repaint();
            elapsed = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
            totalCpu += cpuSeconds() - cpu;
            state.counters["linhas_visiveis"] = grid->model()->rowCount();
            dialog.reject();
        });
        dialog.Open(kMateriais, 1, 2, 3, lookup::pgWordSearch);
        state.SetIterationTime(elapsed);
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(totalCpu * 1000, benchmark::Counter::kAvgIterations);
}

void abreListaDeMateriais(benchmark::State& state) {
    comDialogo(state, true, [](auto&) {});
}
BENCHMARK(abreListaDeMateriais)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void buscaContendo(benchmark::State& state, const char* texto) {
    comDialogo(state, false, [texto](lookup::TF_PesquisaGlobal5& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Word_Search"))->setText(texto);
        try {
            dialog.B_LocalizaClick();
        } catch (const platform::ui::SilentAbort&) {
        }
    });
}
BENCHMARK_CAPTURE(buscaContendo, palavra_comum, "arruela")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buscaContendo, sem_resultado, "inexistente")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    server::TestServer::registerDriver();
    bancada = std::make_unique<Bancada>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bancada.reset();
    return 0;
}
