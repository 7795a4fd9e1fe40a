// The exports of the detailed listing (and of the family summary) beside their floors, in one
// run, product and floors in turn for each round:
//   scan       the listing's statement on the test server, every column of every row read;
//   scan+loop  the same scan writing the flat table's cells with fprintf (the CSV's floor), or
//              into two constant-memory libxlsxwriter sheets (the workbook's floor: "Relatório"
//              and "Dados" hold the same cells);
//   product    the demo host writing the CSV, XLSX or PDF (`--detalhes`), from start to exit.
// Times are processor time (user + system; the machine is shared), the median of the rounds;
// peak_MB is the product's peak resident memory.
//
//   bench_exportacao [ESCALA=1000000] [RODADAS=3] [SO=csv,xlsx,pdf,resumo]
//
// Demo folders (seed 1, as the demo host makes them) live in $KORVA_BENCH_DIR, by default
// <temporary folder>/korva-bench, as demo-ESCALA; outputs go to a temporary folder; nothing is
// written into the build folder. KORVA_BENCH_HOST names another build's korva-demo-host.
#include "BenchFolder.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Variant.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <xlsxwriter.h>

extern char** environ;

namespace {

using platform::db::Variant;

// The flat table's columns ("Dados", the CSV), as the report names them.
const char* const kFlatColumns[] = {"CODIGO_FAMILIA",
                                    "DESC_FAMILIA",
                                    "CODIGO_OBJETO_CUSTO",
                                    "DESC_OBJETO_CUSTO",
                                    "CODIGO_MATERIAL",
                                    "DESC_MATERIAL",
                                    "UND_MATERIAL",
                                    "DESC_TIPO",
                                    "DOCUMENTO",
                                    "USUARIO",
                                    "DATA_ENTRADA",
                                    "CODIGO_EMPENHO",
                                    "DESC_EMPENHO",
                                    "QUANTIDADE",
                                    "VALOR",
                                    "VALOR_UNITARIO_MEDIO"};

struct Cost {
    double seconds = 0;
    double peakMB = 0;
};

double processorNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Cost measured(const std::function<void()>& work) {
    const double start = processorNow();
    work();
    return {processorNow() - start, 0};
}

std::string hostPath() {
    const char* other = std::getenv("KORVA_BENCH_HOST");
    return other && *other ? other : KORVA_DEMO_HOST;
}

// The demo host run to its end: its processor time and peak memory, from the kernel.
Cost runHost(const std::vector<std::string>& arguments, std::string* errors = nullptr) {
    QTemporaryDir scratch;
    const std::string log = scratch.filePath(QStringLiteral("stderr")).toStdString();
    std::vector<std::string> all{hostPath()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("não foi possível executar " + all[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    QFile text(QString::fromStdString(log));
    text.open(QIODevice::ReadOnly);
    const std::string said = text.readAll().toStdString();
    if (errors)
        *errors = said;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("o host de demonstração falhou:\n" + said);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The folder, generated when empty (bench::openDataSet).
QString demoFolder(std::int64_t scale) {
    const QString folder = bench::dataFolder(QStringLiteral("demo-%1").arg(scale));
    server::TestServer::close(bench::openDataSet(folder, [&](sqlite3* handle) {
        if (server::DemoData::hasData(handle))
            return;
        std::fprintf(stderr, "Gerando os dados de demonstração em %s…\n", qPrintable(folder));
        server::DemoData::generate(handle, scale, 1);
    }));
    return folder;
}

// The period the host chose (its "Filtros:" line): the first and the last day of the data.
std::pair<double, double> hostPeriod(const std::string& said) {
    const QRegularExpression period(QStringLiteral("inicio=(\\S+) fim=(\\S+)"));
    const QRegularExpressionMatch match = period.match(QString::fromStdString(said));
    if (!match.hasMatch())
        throw std::runtime_error("o host não disse o período:\n" + said);
    const auto days = [](const QString& text) {
        return static_cast<double>(
            QDate(1899, 12, 30).daysTo(QDate::fromString(text, QStringLiteral("dd/MM/yyyy"))));
    };
    return {days(match.captured(1)), days(match.captured(2))};
}

// The statement's parameters as the report window binds them for the demo's defaults.
Variant parameter(const QString& name, bool detailed, std::pair<double, double> period) {
    const std::map<QString, Variant> values = {
        {QStringLiteral("DATA_INICIAL"), Variant::dateTime(period.first)},
        {QStringLiteral("DATA_FINAL"), Variant::dateTime(period.second)},
        {QStringLiteral("EXIBE_OBJETO"), Variant(detailed ? 1.0 : 0.0)},
        {QStringLiteral("EXIBE_FAMILIA"), Variant(detailed ? 1.0 : 0.0)},
        {QStringLiteral("EXIBE_MATERIAL"), Variant(detailed ? 1.0 : 0.0)},
        {QStringLiteral("TIPO"), Variant(detailed ? 1.0 : 0.0)},
        {QStringLiteral("VALOR"), Variant(0.0)},
        {QStringLiteral("ESTOQUE"), Variant(1.0)},
        {QStringLiteral("ADMATERIAL"), Variant(1.0)},
        {QStringLiteral("ADSERVICO"), Variant(1.0)},
        {QStringLiteral("TODOS_OBJ_CUSTO"), Variant(1.0)},
        {QStringLiteral("INCLUIR_FILHOS"), Variant(QStringLiteral("S"))},
    };
    const auto found = values.find(name.toUpper());
    return found == values.end() ? Variant(0.0) : found->second;
}

// One pass over a statement's rows; each row goes to visit.
class Scan {
public:
    Scan(const QString& folder, bool detailed, std::pair<double, double> period)
        : m_handle(server::TestServer::open(folder, QStringLiteral("DEMO"))) {
        const QStringList text =
            detailed ? ConsumoSql::relatorioDetalhe() : ConsumoSql::relatorio();
        m_sql = server::TestServer::dialect()
                    ->translate(text.join(QLatin1Char('\n')).toStdString())
                    .back();
        m_detailed = detailed;
        m_period = period;
    }
    ~Scan() { server::TestServer::close(m_handle); }
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

    // The flat table's columns in the statement's row, -1 for one it lacks.
    std::vector<int> flatColumns(sqlite3_stmt* stmt) const {
        std::vector<int> columns;
        for (const char* name : kFlatColumns) {
            int found = -1;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                if (QString::fromUtf8(sqlite3_column_name(stmt, i))
                        .compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    found = i;
            columns.push_back(found);
        }
        return columns;
    }

    // As a report run starts: the data just changed (the staged cost objects), so the
    // valuation routines read their receivings afresh.
    std::int64_t run(const std::function<void(sqlite3_stmt*, const std::vector<int>&)>& visit) {
        sqlite3_exec(m_handle, "UPDATE KORVA.CONFIG_KORVA SET ID = ID", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_handle, m_sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_handle));
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
            const Variant value = parameter(
                QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i) + 1), m_detailed, m_period);
            if (value.type() == platform::db::VarType::String)
                sqlite3_bind_text(stmt, i, value.toString().toUtf8().constData(), -1,
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(stmt, i, value.toDouble());
        }
        const std::vector<int> columns = flatColumns(stmt);
        std::int64_t rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            visit(stmt, columns);
            ++rows;
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* m_handle;
    std::string m_sql;
    bool m_detailed = false;
    std::pair<double, double> m_period;
};

// Reads every column as the data layer would: texts as their bytes, numbers as doubles.
void readRow(sqlite3_stmt* stmt, const std::vector<int>&) {
    static volatile double sink = 0;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
            sink = sink + static_cast<double>(sqlite3_column_bytes(stmt, i));
        else
            sink = sink + sqlite3_column_double(stmt, i);
    }
}

void printRow(FILE* out, sqlite3_stmt* stmt, const std::vector<int>& columns) {
    readRow(stmt, columns);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int i = columns[c];
        const int type = i < 0 ? SQLITE_NULL : sqlite3_column_type(stmt, i);
        if (type == SQLITE_TEXT)
            std::fprintf(out, "%s", reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        else if (type == SQLITE_INTEGER)
            std::fprintf(out, "%lld", static_cast<long long>(sqlite3_column_int64(stmt, i)));
        else if (type == SQLITE_FLOAT)
            std::fprintf(out, "%.15g", sqlite3_column_double(stmt, i));
        std::fputs(c + 1 < columns.size() ? ";" : "\r\n", out);
    }
}

// Two constant-memory sheets holding the flat table's cells, numbers with a number format.
class BareWorkbook {
public:
    explicit BareWorkbook(const std::string& file, const std::string& temporary) {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(temporary.c_str());
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(file.c_str(), &options);
        m_sheets[0] = workbook_add_worksheet(m_book, "Relatório");
        m_sheets[1] = workbook_add_worksheet(m_book, "Dados");
        m_number = workbook_add_format(m_book);
        format_set_num_format(m_number, "#,##0.000;-#,##0.000");
    }
    ~BareWorkbook() { workbook_close(m_book); }
    BareWorkbook(const BareWorkbook&) = delete;
    BareWorkbook& operator=(const BareWorkbook&) = delete;

    void write(sqlite3_stmt* stmt, const std::vector<int>& columns) {
        readRow(stmt, columns);
        for (lxw_worksheet* sheet : m_sheets) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const int i = columns[c];
                const int type = i < 0 ? SQLITE_NULL : sqlite3_column_type(stmt, i);
                const auto column = static_cast<lxw_col_t>(c);
                if (type == SQLITE_TEXT)
                    worksheet_write_string(
                        sheet, m_row, column,
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), nullptr);
                else if (type != SQLITE_NULL)
                    worksheet_write_number(sheet, m_row, column, sqlite3_column_double(stmt, i),
                                           m_number);
            }
        }
        m_row = m_row + 1 < LXW_ROW_MAX ? m_row + 1 : 1;
    }

private:
    lxw_workbook* m_book;
    lxw_worksheet* m_sheets[2];
    lxw_format* m_number;
    lxw_row_t m_row = 1;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, double> peakMB;
    std::int64_t rows = 0; // of the listing's statement

    void add(const std::string& name, const Cost& cost) {
        seconds[name].push_back(cost.seconds);
        peakMB[name] = std::max(peakMB[name], cost.peakMB);
    }
    double of(const std::string& name) const {
        const auto found = seconds.find(name);
        return found == seconds.end() ? 0 : median(found->second);
    }
};

void round(Figures& figures, const QString& folder, std::pair<double, double> period,
           const QString& only, const QString& out) {
    const std::vector<std::string> base{"--db", folder.toStdString()};
    const auto host = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> arguments = base;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        figures.add(name, runHost(arguments));
    };
    const auto file = [&](const char* name) {
        return QDir(out).filePath(QString::fromLatin1(name)).toStdString();
    };
    if (only.contains(QLatin1String("csv")) || only.contains(QLatin1String("xlsx")) ||
        only.contains(QLatin1String("pdf"))) {
        Scan scan(folder, true, period);
        std::int64_t rows = 0;
        figures.add("scan", measured([&] { rows = scan.run(readRow); }));
        figures.rows = rows;
        if (only.contains(QLatin1String("csv"))) {
            figures.add("scan+fprintf", measured([&] {
                            FILE* csv = std::fopen(file("piso.csv").c_str(), "w");
                            scan.run([csv](sqlite3_stmt* stmt, const std::vector<int>& columns) {
                                printRow(csv, stmt, columns);
                            });
                            std::fclose(csv);
                        }));
            host("csv", {"--detalhes", "--csv", file("listagem.csv")});
        }
        if (only.contains(QLatin1String("xlsx"))) {
            figures.add("scan+libxlsxwriter", measured([&] {
                            BareWorkbook book(file("piso.xlsx"), out.toStdString());
                            scan.run([&book](sqlite3_stmt* stmt, const std::vector<int>& columns) {
                                book.write(stmt, columns);
                            });
                        }));
            host("xlsx", {"--detalhes", "--xlsx", file("listagem.xlsx")});
        }
        if (only.contains(QLatin1String("pdf")))
            host("pdf", {"--detalhes", "--pdf", file("listagem.pdf")});
    }
    if (only.contains(QLatin1String("resumo"))) {
        Scan scan(folder, false, period);
        figures.add("scan resumo", measured([&] { scan.run(readRow); }));
        host("resumo pdf", {"--pdf", file("resumo.pdf")});
        host("resumo xlsx", {"--xlsx", file("resumo.xlsx")});
        host("resumo csv", {"--csv", file("resumo.csv")});
    }
}

void report(const Figures& f) {
    std::printf("listagem: %lld linhas\n", static_cast<long long>(f.rows));
    std::printf("%-22s %10s %10s %10s\n", "", "CPU s", "peak MB", "ratio");
    const auto line = [&](const char* name, double floor) {
        if (f.of(name) == 0)
            return;
        const double peak = f.peakMB.at(name);
        if (floor > 0)
            std::printf("%-22s %10.2f %10.1f %10.2f\n", name, f.of(name), peak, f.of(name) / floor);
        else
            std::printf("%-22s %10.2f %10s %10s\n", name, f.of(name), peak > 0 ? "" : "-", "");
    };
    line("scan", 0);
    line("scan+fprintf", 0);
    line("scan+libxlsxwriter", 0);
    line("csv", f.of("scan+fprintf"));
    line("xlsx", f.of("scan+libxlsxwriter"));
    line("pdf", f.of("scan"));
    line("scan resumo", 0);
    for (const char* name : {"resumo pdf", "resumo xlsx", "resumo csv"})
        line(name, f.of("scan resumo"));
}

} // namespace

int main(int argc, char** argv) {
    const std::int64_t scale = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString only =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("csv,xlsx,pdf,resumo");
    try {
        server::TestServer::registerDriver();
        const QString folder = demoFolder(scale);
        QTemporaryDir out;
        std::string said;
        runHost({"--db", folder.toStdString(), "--csv",
                 QDir(out.path()).filePath(QStringLiteral("x.csv")).toStdString()},
                &said);
        const std::pair<double, double> period = hostPeriod(said);
        Figures figures;
        for (int r = 0; r < rounds; ++r) {
            round(figures, folder, period, only, out.path());
            std::fprintf(stderr, "rodada %d de %d\n", r + 1, rounds);
        }
        std::printf("%lld itens, %d rodada(s), mediana do tempo de processador\n",
                    static_cast<long long>(scale), rounds);
        report(figures);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (text.contains(QLatin1String("locked")))
            std::fprintf(stderr, "A pasta de demonstração está em uso por outro processo: %s\n",
                         error.what());
        else
            std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
