// Writes the full output of the four consumption statements on the demo data of the statement
// benchmark (same seed, same last day, same folder), row by row with every number in its exact
// binary value, so that two builds of the test server can be compared with cmp. Each statement
// runs with three sets of filters: the benchmark's (average cost, materials and second grouping
// shown), one valued by the last purchase without materials, and the demo's default report.
//
//   bench_consumo_saida ESCALA PASTA_DE_SAIDA
#include "BenchFolder.h"
#include "platform/db/SqlDialect.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QDir>
#include <QFile>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

constexpr double kUltimoDia = 45838;
constexpr unsigned kSemente = 7823;

struct Filtros {
    const char* nome;
    double valor;         // 0 average cost, 1 last purchase
    double exibeMaterial; // 1 shows the materials
    double exibeSegundo;  // 1 shows the second grouping
};

const Filtros kFiltros[] = {
    {"custo-medio", 0, 1, 1}, {"ultima-compra", 1, 0, 1}, {"padrao-demo", 0, 0, 0}};

double parametro(const std::string& nome, bool detalhe, const Filtros& filtros) {
    static const std::map<std::string, double> valores = {
        {"DATA_INICIAL", kUltimoDia - 364},
        {"DATA_FINAL", kUltimoDia},
        {"ESTOQUE", 1},
        {"ADMATERIAL", 1},
        {"ADSERVICO", 1},
        {"CODIGO_MATERIAL", 0},
        {"CODIGO_ALMOXARIFADO", 0},
        {"CODIGO_FAMILIA", 0},
        {"CODIGO_GRUPO", 0},
        {"CODIGO_EMPRESA", 0},
        {"TODOS_OBJ_CUSTO", 1},
    };
    if (nome == "TIPO")
        return detalhe ? 1 : 0;
    if (nome == "VALOR")
        return filtros.valor;
    if (nome == "EXIBE_MATERIAL")
        return filtros.exibeMaterial;
    if (nome == "EXIBE_OBJETO")
        return detalhe ? 1 : filtros.exibeSegundo;
    if (nome == "EXIBE_FAMILIA")
        return 1;
    return valores.at(nome);
}

std::string exato(double valor) {
    char texto[32];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor);
    return std::string(texto, fim.ptr);
}

std::string celula(sqlite3_stmt* stmt, int coluna) {
    switch (sqlite3_column_type(stmt, coluna)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(stmt, coluna));
    case SQLITE_FLOAT:
        return exato(sqlite3_column_double(stmt, coluna)) + "f";
    default:
        return reinterpret_cast<const char*>(sqlite3_column_text(stmt, coluna));
    }
}

double processador() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs one statement and writes its rows; the number of rows, or -1 on an error.
long long grava(sqlite3* handle, const std::string& sql, bool detalhe, const Filtros& filtros,
                const QString& arquivo) {
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
        return -1;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const std::string nome = sqlite3_bind_parameter_name(stmt, i) + 1;
        if (nome == "INCLUIR_FILHOS")
            sqlite3_bind_text(stmt, i, "N", -1, SQLITE_STATIC);
        else
            sqlite3_bind_double(stmt, i, parametro(nome, detalhe, filtros));
    }
    long long linhas = 0;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string linha;
        for (int coluna = 0; coluna < sqlite3_column_count(stmt); ++coluna)
            linha += (coluna ? "\t" : "") + celula(stmt, coluna);
        linha += '\n';
        saida.write(linha.data(), static_cast<qint64>(linha.size()));
        ++linhas;
    }
    if (status != SQLITE_DONE)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    return status == SQLITE_DONE ? linhas : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s ESCALA PASTA_DE_SAIDA\n", argv[0]);
        return 2;
    }
    const long long escala = std::stoll(argv[1]);
    const QString saida = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(saida);
    const QString pasta = bench::dataFolder(QStringLiteral("consumo-%1").arg(escala));
    sqlite3* handle = bench::openDataSet(pasta, [escala](sqlite3* h) {
        if (!server::DemoData::hasData(h))
            server::DemoData::generate(h, escala, kSemente, kUltimoDia);
    });
    const struct {
        const char* nome;
        QStringList (*texto)();
        bool detalhe;
    } consultas[] = {
        {"Q_Relatorio", ConsumoSql::relatorio, false},
        {"Q_RelatorioObjetoCusto", ConsumoSql::relatorioObjetoCusto, false},
        {"Q_RelatorioDetalhe", ConsumoSql::relatorioDetalhe, true},
        {"Q_RelatorioObjetoCustoDetalhe", ConsumoSql::relatorioObjetoCustoDetalhe, true},
    };
    int falhas = 0;
    for (const auto& consulta : consultas) {
        const std::string sql =
            server::TestServer::dialect()
                ->translate(consulta.texto().join(QLatin1Char('\n')).toStdString())
                .back();
        for (const Filtros& filtros : kFiltros) {
            const QString arquivo = QDir(saida).filePath(
                QStringLiteral("%1-%2.tsv")
                    .arg(QLatin1String(consulta.nome), QLatin1String(filtros.nome)));
            const double inicio = processador();
            const long long linhas = grava(handle, sql, consulta.detalhe, filtros, arquivo);
            std::printf("%s %s: %lld linhas, %.2f s de processador\n", consulta.nome, filtros.nome,
                        linhas, processador() - inicio);
            falhas += linhas < 0 ? 1 : 0;
        }
    }
    server::TestServer::close(handle);
    return falhas == 0 ? 0 : 1;
}
