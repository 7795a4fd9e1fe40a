// Press → page 1 as a user of the demo gets it: the demo host prints the default report of a
// demo folder (the family summary, or the detailed listing with --detalhes) and the benchmark
// reads its progress lines. The time is the host's processor time (user + system, all threads)
// from the line it prints as it presses "Imprime" ("Consultando o consumo…") to the line of
// page 1; the host is then stopped. The machine is shared, so processor time rather than the
// wall clock; the wall time is a counter.
//
// The same on PostgreSQL (the ERP's schema and routines of share/postgresql, the same demo data
// copied by korva-carga-demo into a throwaway cluster) with the host's --odbc: beside the host's
// processor time (the module and the ODBC driver), the server's (every backend of the cluster)
// as the counter servidor_s.
//
// The demo folders (seed 1, movements up to the day they were made) are generated once into
// bench::dataFolder ($KORVA_BENCH_DIR, else <temporary folder>/korva-bench) as demo-N.
// KORVA_BENCH_HOST names another korva-demo-host to measure (a copy of an earlier build, with its
// libRConsumoObjetoCusto.so beside it).
#include "BenchFolder.h"
#include "PostgresServer.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kPressLine = "Consultando o consumo";
const char* const kPageOneLine = "Gerando o relatório: página 1";

QString demoFolder(std::int64_t scale) {
    const QString folder = bench::dataFolder(QStringLiteral("demo-%1").arg(scale));
    sqlite3* handle = bench::openDataSet(folder, [scale](sqlite3* h) {
        if (!server::DemoData::hasData(h))
            server::DemoData::generate(h, scale, 1); // as the demo host generates it
    });
    server::TestServer::close(handle);
    return folder;
}

std::string hostPath() {
    const char* other = std::getenv("KORVA_BENCH_HOST");
    return other && *other ? other : KORVA_DEMO_HOST;
}

// utime + stime of a whole process, in seconds (clock ticks: 10 ms).
double processorSeconds(pid_t pid) {
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat)
        return 0;
    char text[1024] = {};
    const size_t size = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    const std::string line(text, size);
    const size_t fields = line.rfind(')');
    if (fields == std::string::npos)
        return 0;
    // After the command's ")": state is field 3; utime and stime are fields 14 and 15.
    std::vector<std::string> values;
    size_t at = fields + 2;
    while (at < line.size()) {
        const size_t end = line.find(' ', at);
        values.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    if (values.size() < 13)
        return 0;
    return static_cast<double>(std::stoll(values[11]) + std::stoll(values[12])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor seconds of the cluster's backends: the processes whose parent is the postmaster.
double serverSeconds(pid_t postmaster) {
    double total = 0;
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : processes) {
        bool number = false;
        const pid_t pid = name.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == postmaster)
            total += processorSeconds(pid);
    }
    return total;
}

// One throwaway cluster for the run, a database per scale filled from the demo folder.
struct Postgres {
    PostgresServer server;
    pid_t postmaster = 0;
    QString error;
    std::map<std::int64_t, QString> databases;

    static Postgres& instance() {
        static Postgres postgres;
        return postgres;
    }

    bool psql(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), server.password());
        process.setProcessEnvironment(environment);
        process.start(arguments.front() == QLatin1String("python3") ? arguments.front()
                                                                    : QStringLiteral("psql"),
                      arguments.front() == QLatin1String("python3") ? arguments.mid(1) : arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            error = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode() == 0;
    }

    // The connection string of the database holding this folder's data, or "" on failure.
    QString database(const QString& folder, std::int64_t scale) {
        if (const auto made = databases.find(scale); made != databases.end())
            return made->second;
        if (!server.odbcMissing().isEmpty()) {
            error = server.odbcMissing();
            return {};
        }
        QFile pid(server.socketFolder() + QStringLiteral("/data/postmaster.pid"));
        if (pid.open(QIODevice::ReadOnly))
            postmaster = pid.readLine().trimmed().toInt();
        const QString name = QStringLiteral("korva_%1").arg(scale);
        const QString share = QStringLiteral(KORVA_POSTGRES_SHARE);
        const QStringList connect{
            "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", server.socketFolder(), "-U", server.user()};
        const bool made =
            psql(connect + QStringList{"-d", "postgres", "-c",
                                       "CREATE DATABASE " + name +
                                           " TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE "
                                           "'C.UTF-8'"}) &&
            psql(connect + QStringList{"-d", name, "-f", share + "/korva-esquema.sql", "-f",
                                       share + "/korva-rotinas.sql"}) &&
            psql(connect + QStringList{"-d", name, "-v", "usuario=DEMO", "-v", "senha=demo", "-v",
                                       "senha_papel=papel", "-f", share + "/korva-papeis.sql"}) &&
            psql({"python3", share + "/korva-carga-demo", folder, "-h", server.socketFolder(), "-U",
                  server.user(), "-d", name});
        if (!made)
            return {};
        return databases[scale] =
                   server.odbcConnectionString().replace(QStringLiteral("Database=postgres"),
                                                         QStringLiteral("Database=") + name) +
                   QStringLiteral(";UID=demo;PWD=demo");
    }
};

struct PageOne {
    double processor = -1; // seconds; negative when the host never printed page 1
    double server = 0;
    double wall = 0;
    std::string output; // the host's lines, for the error message
};

pid_t startHost(const std::vector<std::string>& arguments, int errorPipe) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    dup2(errorPipe, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

PageOne pressToPageOne(const QString& folder, bool detailed, const QString& odbc,
                       pid_t postmaster) {
    const QTemporaryDir output; // the unfinished PDF's temporary file goes with it
    std::vector<std::string> arguments = {hostPath(), "--db", folder.toStdString(), "--pdf",
                                          output.filePath(QStringLiteral("p.pdf")).toStdString()};
    if (detailed)
        arguments.emplace_back("--detalhes");
    if (!odbc.isEmpty()) {
        arguments.emplace_back("--odbc");
        arguments.push_back(odbc.toStdString());
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = startHost(arguments, pipeEnds[1]);
    close(pipeEnds[1]);
    PageOne result;
    double pressed = -1;
    double serverAtPress = 0;
    std::chrono::steady_clock::time_point pressedAt;
    std::string pending;
    char buffer[4096];
    ssize_t size = 0;
    while (result.processor < 0 && (size = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<size_t>(size));
        size_t end = 0;
        while (result.processor < 0 && (end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            result.output += line + '\n';
            if (line.rfind(kPressLine, 0) == 0) {
                pressed = processorSeconds(pid);
                serverAtPress = postmaster ? serverSeconds(postmaster) : 0;
                pressedAt = std::chrono::steady_clock::now();
            } else if (line == kPageOneLine && pressed >= 0) {
                result.processor = processorSeconds(pid) - pressed;
                result.server = postmaster ? serverSeconds(postmaster) - serverAtPress : 0;
                result.wall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - pressedAt)
                        .count();
            }
        }
    }
    kill(pid, SIGKILL); // our own child, by its id
    waitpid(pid, nullptr, 0);
    close(pipeEnds[0]);
    return result;
}

void pressToPageOne(benchmark::State& state, bool detailed, bool onPostgres) {
    const QString folder = demoFolder(state.range(0));
    QString odbc;
    pid_t postmaster = 0;
    if (onPostgres) {
        Postgres& postgres = Postgres::instance();
        odbc = postgres.database(folder, state.range(0));
        if (odbc.isEmpty()) {
            state.SkipWithError(
                ("PostgreSQL não preparado: " + postgres.error).toStdString().c_str());
            return;
        }
        postmaster = postgres.postmaster;
        qputenv("KORVA_ROLE_PASSWORD", "papel");
    }
    double wall = 0;
    double server = 0;
    for (auto _ : state) {
        const PageOne run = pressToPageOne(folder, detailed, odbc, postmaster);
        if (run.processor < 0) {
            state.SkipWithError(("o host não chegou à página 1:\n" + run.output).c_str());
            break;
        }
        state.SetIterationTime(run.processor);
        wall += run.wall;
        server += run.server;
    }
    state.counters["parede_s"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
    if (onPostgres)
        state.counters["servidor_s"] =
            benchmark::Counter(server, benchmark::Counter::kAvgIterations);
}

void scales(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

} // namespace

BENCHMARK_CAPTURE(pressToPageOne, resumoFamilia, false, false)->Apply(scales);
BENCHMARK_CAPTURE(pressToPageOne, detalhado, true, false)->Apply(scales);
BENCHMARK_CAPTURE(pressToPageOne, resumoFamiliaPostgres, false, true)->Apply(scales);
BENCHMARK_CAPTURE(pressToPageOne, detalhadoPostgres, true, true)->Apply(scales);

BENCHMARK_MAIN();
