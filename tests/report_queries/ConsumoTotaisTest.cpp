// The grouping layers of every summary and analytic statement over the demo data: the grand
// totals against the plain sums of the rows the statement's own branches give. The branches are
// the module's SQL here too, so a wrong branch passes; the figures themselves are proved against
// hand-worked expectations in tests/report_run/FigurasAMaoTest.cpp.
#include "ConsumoFixture.h"
#include "platform/db/SqlDialect.h"
#include "report/sql/ConsumoPartes.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QDate>
#include <cstdio>
#include <string>

namespace {

using namespace ConsumoSql::partes;

struct Somas {
    int linhas = 0;
    double quantidade = 0;
    double valor = 0;
};

// One layout's statement and toggles.
struct Combinacao {
    const char* layout;
    bool porObjeto;
    bool detalhe;
    double exibeSegundo;
    double exibeMaterial;
};

const Combinacao kCombinacoes[] = {
    {"ppReport_F", false, false, 0, 0},         {"ppReport_FO", false, false, 1, 0},
    {"ppReport_FM", false, false, 0, 1},        {"ppReport_FOM", false, false, 1, 1},
    {"ppReport_O", true, false, 0, 0},          {"ppReport_OF", true, false, 1, 0},
    {"ppReport_OM", true, false, 0, 1},         {"ppReport_OFM", true, false, 1, 1},
    {"ppReport_FAnalitico", false, true, 1, 1}, {"ppReport_OAnalitico", true, true, 1, 1},
};

QStringList texto(const Combinacao& c) {
    if (c.detalhe)
        return c.porObjeto ? ConsumoSql::relatorioObjetoCustoDetalhe()
                           : ConsumoSql::relatorioDetalhe();
    return c.porObjeto ? ConsumoSql::relatorioObjetoCusto() : ConsumoSql::relatorio();
}

// The statement as SQLite would run it with two sorts: the order applied to the whole result
// from outside, so that the test server cannot fold it into the grouping.
QStringList duasOrdenacoes(QStringList sql) {
    const QString ordem = sql.takeLast();
    const QString chaves =
        ordem.mid(ordem.indexOf(QLatin1String("ORDER BY"))).replace(QLatin1String("W."), QString());
    return QStringList{QStringLiteral("SELECT * FROM (")} + sql +
           QStringList{QStringLiteral(") ") + chaves};
}

bool mesmoValor(const platform::db::Variant& a, const platform::db::Variant& b) {
    return a.type() == b.type() && a == b;
}

// How many sorts SQLite plans for a statement (temporary B-trees for GROUP BY or ORDER BY).
int ordenacoes(sqlite3* handle, const QStringList& sql) {
    const std::string plano =
        "EXPLAIN QUERY PLAN " +
        server::TestServer::dialect()->translate(sql.join('\n').toStdString()).back();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, plano.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    int total = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        total += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)))
                     .find("USE TEMP B-TREE FOR") != std::string::npos;
    sqlite3_finalize(stmt);
    return total;
}

// Every movement row of the branches, one per item and access link, before any grouping.
QStringList movimentos(const Combinacao& c) {
    return QStringList{QStringLiteral("SELECT COUNT(*) LINHAS, SUM(REL.QUANTIDADE) QUANTIDADE, "
                                      "SUM(REL.VALOR) VALOR FROM (")} +
           ramos({c.porObjeto, c.detalhe}) + QStringList{QStringLiteral(") REL")};
}

class ConsumoTotais : public ConsumoFixture {
protected:
    void SetUp() override {
        ConsumoFixture::SetUp();
        // The demo's own data, as scripts/demo generates it.
        server::DemoData::generate(handle, 2000, 1);
    }

    Parametros parametros(const Combinacao& c, int valor) const {
        const double hoje = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        return {{"DATA_INICIAL", platform::db::Variant::dateTime(hoje - 400)},
                {"DATA_FINAL", platform::db::Variant::dateTime(hoje)},
                {"TIPO", c.detalhe ? 1.0 : 0.0},
                {c.porObjeto ? "EXIBE_FAMILIA" : "EXIBE_OBJETO", c.exibeSegundo},
                {c.porObjeto ? "EXIBE_OBJETO" : "EXIBE_FAMILIA", 1.0},
                {"EXIBE_MATERIAL", c.exibeMaterial},
                {"VALOR", platform::db::Variant(valor)}};
    }

    Somas relatorio(const Combinacao& c, int valor) {
        Somas somas;
        for (const Linha& linha : abre(texto(c), parametros(c, valor))) {
            ++somas.linhas;
            somas.quantidade += linha.value("QUANTIDADE").toDouble();
            somas.valor += linha.value("VALOR").toDouble();
        }
        return somas;
    }

    Somas planas(const Combinacao& c, int valor) {
        const Linha linha = abre(movimentos(c), parametros(c, valor)).at(0);
        return {static_cast<int>(linha.value("LINHAS").toDouble()),
                linha.value("QUANTIDADE").toDouble(), linha.value("VALOR").toDouble()};
    }
};

} // namespace

// Whatever the grouping and the valuation, the report adds up to the rows its branches give.
TEST_F(ConsumoTotais, GroupingKeepsEveryRowOfTheBranches) {
    std::printf("%-20s %-13s %6s %6s %14s %14s %16s %16s\n", "layout", "valuation", "rows", "lines",
                "quantity", "report qty", "value", "report value");
    for (const Combinacao& c : kCombinacoes) {
        for (int valor : {0, 1}) {
            const char* valorizacao = valor ? "last purchase" : "average cost";
            SCOPED_TRACE(testing::Message() << c.layout << ", " << valorizacao);
            const Somas total = planas(c, valor);
            const Somas impresso = relatorio(c, valor);
            std::printf("%-20s %-13s %6d %6d %14.3f %14.3f %16.2f %16.2f\n", c.layout, valorizacao,
                        total.linhas, impresso.linhas, total.quantidade, impresso.quantidade,
                        total.valor, impresso.valor);
            EXPECT_GT(total.linhas, 0);
            EXPECT_NEAR(impresso.quantidade, total.quantidade, 1e-6);
            EXPECT_NEAR(impresso.valor, total.valor, 0.005);
        }
    }
}

// The test server groups in the order of the report, so the statements sort once, and give the
// very rows, in the very order, of a grouping followed by a sort of its result.
TEST_F(ConsumoTotais, OneSortGivesTheRowsAndOrderOfTwo) {
    for (const Combinacao& c : kCombinacoes) {
        EXPECT_EQ(ordenacoes(handle, texto(c)), 1) << c.layout;
        for (int valor : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.layout << ", valor " << valor);
            const std::vector<Linha> linhas = abre(texto(c), parametros(c, valor));
            const std::vector<Linha> referencia =
                abre(duasOrdenacoes(texto(c)), parametros(c, valor));
            ASSERT_EQ(linhas.size(), referencia.size());
            EXPECT_FALSE(linhas.empty());
            for (size_t i = 0; i < linhas.size(); ++i)
                for (const QString& coluna : referencia[i].keys())
                    ASSERT_TRUE(mesmoValor(linhas[i].value(coluna), referencia[i].value(coluna)))
                        << "linha " << i << ", " << coluna.toStdString() << ": "
                        << linhas[i].value(coluna).toString().toStdString() << " / "
                        << referencia[i].value(coluna).toString().toStdString();
        }
    }
}
