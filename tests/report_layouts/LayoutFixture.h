/*
 * Puts a small database behind the report layouts so that a test can print them page by page.
 * SetUp() creates the tables and three queries, then hands the queries to a ConsumoLayouts. A test
 * with hand-made rows calls add() and takes its report from layout(), reading the plain SELECTs of
 * SetUp(). A test on demo data calls demoData() first and then demoLayout(), which swaps the
 * chosen query's SQL for the report's own statement. Inserts and queries share one SQLite handle.
 */
#pragma once

#include "PageText.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Page.h"
#include "platform/report/PageGenerator.h"
#include "report/ConsumoLayouts.h"
#include "report/SelecaoLayout.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

// Texts read as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Consumption rows in plain tables shaped like the report's two running queries (family
// first and cost object first, detailed columns included) and a company list, read by the
// ten layouts through their pipelines.
class LayoutFixture : public ::testing::Test {
public:
    // Millimetres, a quarter of an inch (25.4 / 4). Public because the page check in
    // LayoutFitTest, a free function, takes it as the margin on all four sides.
    static constexpr double kMargin = 6.35;

protected:
    // One consumption row; unset texts are NULL.
    struct Row {
        const char* familia = nullptr;  // DESC_FAMILIA
        const char* objeto = nullptr;   // DESC_OBJETO_CUSTO
        // Stored as 0 when unset, unlike the material and commitment codes, where 0 becomes NULL.
        int codigoObjeto = 0;           // CODIGO_OBJETO_CUSTO
        int codigoFamilia = 0;          // CODIGO_FAMILIA
        int codigoMaterial = 0;         // CODIGO_MATERIAL, 0 = NULL
        const char* material = nullptr; // DESC_MATERIAL
        const char* unidade = nullptr;  // UND_MATERIAL
        double quantidade = 0;
        double valor = 0;
        double unitario = 0;            // VALOR_UNITARIO_MEDIO
        const char* tipo = nullptr;     // TIPO ('R', 'D', 'A')
        const char* descTipo = nullptr; // DESC_TIPO
        const char* documento = nullptr;
        const char* usuario = nullptr;
        // Days since 30/12/1899 with the time as the fraction: 45366.99 is 15/03/2024 at 23:45:36.
        double dataEntrada = 45366; // 15/03/2024
        // 0 = NULL
        int codigoEmpenho = 0;
        const char* empenho = nullptr; // DESC_EMPENHO
    };

    void SetUp() override {
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        server::TestServer::registerDriver();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(handle);
        // add() inserts without naming columns, so the order and number of these 21 columns must
        // match its VALUES list.
        exec("CREATE TABLE CONSUMO(ID INTEGER, TIPO TEXT, DOCUMENTO TEXT, USUARIO TEXT, "
             "CODIGO_OBJETO_CUSTO INTEGER, DESC_OBJETO_CUSTO TEXT, CLASSIFICACAO_OBJETO TEXT, "
             "CODIGO_EMPENHO INTEGER, CODIGO_FAMILIA INTEGER, DESC_FAMILIA TEXT, "
             "CODIGO_MATERIAL INTEGER, DESC_MATERIAL TEXT, UND_MATERIAL TEXT, QUANTIDADE REAL, "
             "VALOR REAL, VALOR_UNITARIO_MEDIO REAL, P_DATA_INICIAL DATE, P_DATA_FINAL DATE, "
             "DESC_TIPO TEXT, DATA_ENTRADA DATE, DESC_EMPENHO TEXT)");
        exec("CREATE TABLE EMPRESA(CODIGO_EMPRESA INTEGER, RAZAO_SOCIAL TEXT);"
             "INSERT INTO EMPRESA VALUES(0, ' <Todas>'), (1, 'CONSTRUTORA EXEMPLO LTDA')");
        // ORDER BY ID hands the rows over in the order they were added, not sorted by family or
        // cost object: the test decides which rows stand next to each other.
        relatorio = query(
            "SELECT TIPO, DOCUMENTO, USUARIO, CODIGO_FAMILIA, DESC_FAMILIA, DESC_OBJETO_CUSTO, "
            "CODIGO_EMPENHO, CODIGO_MATERIAL, DESC_MATERIAL, UND_MATERIAL, QUANTIDADE, VALOR, "
            "VALOR_UNITARIO_MEDIO, P_DATA_INICIAL, P_DATA_FINAL, DESC_TIPO, DATA_ENTRADA, "
            "DESC_EMPENHO FROM CONSUMO ORDER BY ID");
        // Unlike the family query, this one also carries the cost object's code and
        // classification.
        relatorioObjetoCusto =
            query("SELECT TIPO, DOCUMENTO, USUARIO, CODIGO_OBJETO_CUSTO, DESC_OBJETO_CUSTO, "
                  "CLASSIFICACAO_OBJETO, CODIGO_EMPENHO, CODIGO_FAMILIA, DESC_FAMILIA, "
                  "CODIGO_MATERIAL, DESC_MATERIAL, UND_MATERIAL, QUANTIDADE, VALOR, "
                  "VALOR_UNITARIO_MEDIO, DESC_TIPO, P_DATA_INICIAL, P_DATA_FINAL, DATA_ENTRADA, "
                  "DESC_EMPENHO FROM CONSUMO ORDER BY ID");
        empresa = query("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM EMPRESA ORDER BY 1");
        empresa->open();
        // The layouts get bare pointers; the fixture keeps ownership of the queries, which must
        // outlive them.
        layouts = std::make_unique<ConsumoLayouts>(nullptr, relatorio.get(),
                                                   relatorioObjetoCusto.get(), empresa.get());
        // As the report run does before each run.
        layouts->ppBDEPipeline1()->setOpenDataSet(true);
        layouts->ppBDEPipeline2()->setOpenDataSet(true);
    }

    // Users go before what they use: the layouts point at the queries, the queries read through
    // the database, and the database works on the handle, which is closed last.
    void TearDown() override {
        layouts.reset();
        relatorio.reset();
        relatorioObjetoCusto.reset();
        empresa.reset();
        database.close();
        server::TestServer::close(handle);
    }

    std::unique_ptr<platform::db::Query> query(const char* sql) {
        auto q = std::make_unique<platform::db::Query>();
        q->setSql({QString::fromUtf8(sql)});
        return q;
    }

    // Runs one or more statements separated by semicolons and stops at the first that fails. A
    // failure marks the test as failed but lets it go on; the message is SQLite's memory and has
    // to be freed here.
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error;
            sqlite3_free(error);
        }
    }

    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer need not
    // live until the statement runs.
    static void bindText(sqlite3_stmt* stmt, int index, const char* text) {
        if (text)
            sqlite3_bind_text(stmt, index, text, -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(stmt, index);
    }

    void add(const Row& row) {
        sqlite3_stmt* stmt = nullptr;
        // Three columns are fixed: the classification 'A' and the period 45352 to 45382, which is
        // 01/03/2024 to 31/03/2024 and holds the default entry date.
        sqlite3_prepare_v2(handle,
                           "INSERT INTO CONSUMO VALUES(?,?,?,?,?,?,'A',?,?,?,?,?,?,?,?,?,"
                           "45352.0,45382.0,?,?,?)",
                           -1, &stmt, nullptr);
        // Counts placeholders, not columns: the literals take no number, so the seventh parameter
        // fills the eighth column, CODIGO_EMPENHO. The binds below must keep the order of the
        // VALUES list.
        int c = 1;
        sqlite3_bind_int(stmt, c++, ++lastId);
        bindText(stmt, c++, row.tipo);
        bindText(stmt, c++, row.documento);
        bindText(stmt, c++, row.usuario);
        sqlite3_bind_int(stmt, c++, row.codigoObjeto);
        bindText(stmt, c++, row.objeto);
        // Both branches advance the counter; skipping it for NULL would shift the values that
        // follow.
        if (row.codigoEmpenho)
            sqlite3_bind_int(stmt, c++, row.codigoEmpenho);
        else
            sqlite3_bind_null(stmt, c++);
        sqlite3_bind_int(stmt, c++, row.codigoFamilia);
        bindText(stmt, c++, row.familia);
        if (row.codigoMaterial)
            sqlite3_bind_int(stmt, c++, row.codigoMaterial);
        else
            sqlite3_bind_null(stmt, c++);
        bindText(stmt, c++, row.material);
        bindText(stmt, c++, row.unidade);
        sqlite3_bind_double(stmt, c++, row.quantidade);
        sqlite3_bind_double(stmt, c++, row.valor);
        sqlite3_bind_double(stmt, c++, row.unitario);
        bindText(stmt, c++, row.descTipo);
        sqlite3_bind_double(stmt, c++, row.dataEntrada);
        bindText(stmt, c++, row.empenho);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(handle);
        sqlite3_finalize(stmt);
    }

    // The demo's own data (300 requisition items, seed 1) in place of the rows added.
    void demoData() {
        // The company query has been open on the two-row table since SetUp(), so it is closed
        // before the data and its SQL change, then reopened on the report's own statement.
        empresa->close();
        server::DemoData::generate(handle, 300, 1);
        empresa->setSql(ConsumoSql::empresa());
        empresa->open();
    }

    // The layout the window chooses, its query on the report's statement over the last 400
    // days: every company, cost object and kind.
    platform::report::Report& demoLayout(const SelecaoLayout& s) {
        // A reference, so the settings below stay on the fixture's query that the layout reads.
        platform::db::Query& query = s.familiaPrimeiro ? *relatorio : *relatorioObjetoCusto;
        // Tests call this in a loop, and the same query may still be open from the previous
        // layout.
        query.close();
        if (s.detalhe)
            query.setSql(s.familiaPrimeiro ? ConsumoSql::relatorioDetalhe()
                                           : ConsumoSql::relatorioObjetoCustoDetalhe());
        else
            query.setSql(s.familiaPrimeiro ? ConsumoSql::relatorio()
                                           : ConsumoSql::relatorioObjetoCusto());
        // Gives each parameter a value before the named ones are set; run later, this loop would
        // wipe them.
        for (platform::db::Param& param : query.params())
            param.setValue(platform::db::Variant(0.0));
        // The day number of today on the scale of dataEntrada: 15/03/2024 would give 45366, and
        // the period would start at 44966.
        const double hoje = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        query.paramByName("DATA_INICIAL").setValue(platform::db::Variant::dateTime(hoje - 400));
        query.paramByName("DATA_FINAL").setValue(platform::db::Variant::dateTime(hoje));
        for (const char* todos : {"ESTOQUE", "ADMATERIAL", "ADSERVICO", "TODOS_OBJ_CUSTO"})
            query.paramByName(todos).setValue(platform::db::Variant(1.0));
        query.paramByName("INCLUIR_FILHOS").setValue(platform::db::Variant(QStringLiteral("S")));
        // The statements name the second level's switch differently: with the family first it is
        // the cost object that may be shown or left out, and the other way round. The bool goes in
        // as 1.0 or 0.0.
        query.paramByName(s.familiaPrimeiro ? "EXIBE_OBJETO" : "EXIBE_FAMILIA")
            .setValue(platform::db::Variant(double(s.exibeSegundo)));
        query.paramByName("EXIBE_MATERIAL")
            .setValue(platform::db::Variant(double(s.exibeMaterial)));
        query.paramByName("TIPO").setValue(platform::db::Variant(double(s.tipo)));
        query.paramByName("VALOR").setValue(platform::db::Variant(0));
        return layout(s.layout);
    }

    platform::report::Report& layout(const char* name) {
        platform::report::Report* report = layouts->layout(QString::fromLatin1(name));
        EXPECT_NE(report, nullptr) << name;
        return *report;
    }

    // Looks through the whole object tree under the layouts by object name and type, so a
    // component of another type than T counts as not found.
    template <typename T = platform::report::Label> T* component(const char* name) {
        T* found = layouts->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    sqlite3* handle = nullptr;
    // Declared before the queries and the layouts, so it is destroyed after them.
    platform::db::Database database;
    std::unique_ptr<platform::db::Query> relatorio;
    std::unique_ptr<platform::db::Query> relatorioObjetoCusto;
    std::unique_ptr<platform::db::Query> empresa;
    std::unique_ptr<ConsumoLayouts> layouts;
    // ID of the last row added. Each test gets a new fixture, so its first row is 1.
    int lastId = 0;
};
