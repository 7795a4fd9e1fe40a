#include "server/demo/DemoData.h"

#include "ServerFixture.h"

#include <QCryptographicHash>
#include <QDataStream>

using server::DemoData;

namespace {

constexpr double kToday = 45500; // 27/07/2024

// A digest of every row of every table, in storage order.
QByteArray digest(sqlite3* db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* schema :
         {"KORVA", "KORVA_MAT", "KORVA_VEN", "KORVA_GER", "KORVA_RH", "KORVA_FIS"}) {
        sqlite3_stmt* tables = nullptr;
        sqlite3_prepare_v2(db,
                           QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                          "ORDER BY name")
                               .arg(schema)
                               .toUtf8()
                               .constData(),
                           -1, &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const QString table =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(
                db,
                QStringLiteral("SELECT * FROM %1.%2 ORDER BY rowid").arg(schema, table).toUtf8(),
                -1, &rows, nullptr);
            hash.addData(table.toUtf8());
            while (sqlite3_step(rows) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, i));
                    hash.addData(QByteArrayView(bytes, sqlite3_column_bytes(rows, i)));
                    hash.addData("|");
                }
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
    }
    return hash.result();
}

class DemoDataTest : public ServerFixture {
protected:
    int count(const QString& sql) { return scalar(sql).toInt(); }
};

} // namespace

TEST_F(DemoDataTest, SameSeedGivesTheSameDataAndAnotherSeedOther) {
    DemoData::generate(db, 300, 7, kToday);
    sqlite3* twin = server::TestServer::open(QString(), "demo");
    DemoData::generate(twin, 300, 7, kToday);
    EXPECT_EQ(digest(db), digest(twin));
    DemoData::generate(twin, 300, 8, kToday);
    EXPECT_NE(digest(db), digest(twin));
    server::TestServer::close(twin);
}

TEST_F(DemoDataTest, CountsFollowTheScaleAndRegeneratingReplaces) {
    EXPECT_FALSE(DemoData::hasData(db));
    DemoData::generate(db, 40, 1, kToday);
    const DemoData::Summary summary = DemoData::generate(db, 40, 1, kToday);
    EXPECT_TRUE(DemoData::hasData(db));
    EXPECT_EQ(summary.requisitionItems, 40);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_REQUISICAO"), 40);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_VEN.REQUISICAO_PRODUTO_ITEM"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_DEVOLUCAO"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_ENTRADA"), summary.receivingItems);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_ENTRADA WHERE APLICACAO_DIRETA = 1"),
              summary.directApplications);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL"), summary.materials);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA.CONFIG_KORVA"), 1);
}

TEST_F(DemoDataTest, DataCoversTheCasesTheReportDistinguishes) {
    DemoData::generate(db, 3000, 42, kToday);
    // Companies the demo user may and may not see.
    EXPECT_EQ(count("SELECT SUM(\"KORVA.PERMISSAO_EMPRESA\"(CODIGO_EMPRESA)) "
                    "FROM KORVA_FIS.EMPRESA"),
              3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA IS NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL WHERE CODIGO_GRUPO IS NULL"), 1);
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL WHERE TIPO_MATERIAL = 'S'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL WHERE CODIGO_UNIDADE_MEDIDA = 'KG'"),
              0);
    EXPECT_EQ(
        count("SELECT COUNT(DISTINCT CODIGO_UNIDADE_DIGITADA) FROM "
              "KORVA_VEN.REQUISICAO_PRODUTO_ITEM WHERE UPPER(CODIGO_UNIDADE_DIGITADA) = 'KG'"),
        3);
    // The cost-object tree is four levels deep.
    EXPECT_EQ(
        count("WITH RECURSIVE T(CODIGO, NIVEL) AS ("
              " SELECT CODIGO_OBJETO_CUSTO, 1 FROM KORVA_GER.OBJETO_CUSTO"
              "  WHERE CODIGO_OBJETO_CUSTO_PAI IS NULL"
              " UNION ALL SELECT O.CODIGO_OBJETO_CUSTO, T.NIVEL + 1"
              "  FROM KORVA_GER.OBJETO_CUSTO O JOIN T ON O.CODIGO_OBJETO_CUSTO_PAI = T.CODIGO)"
              " SELECT MAX(NIVEL) FROM T"),
        4);
    // DEMO's links: some cost objects not linked, exactly one linked twice.
    const QString links = "SELECT X.CODIGO_OBJETO_CUSTO, COUNT(*) N "
                          "FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO X JOIN KORVA_RH.FUNCIONARIO F "
                          "ON F.CODIGO_FUNCIONARIO = X.CODIGO_FUNCIONARIO "
                          "WHERE F.USERNAME = 'DEMO' GROUP BY X.CODIGO_OBJETO_CUSTO";
    EXPECT_EQ(count("SELECT COUNT(*) FROM (" + links + ") WHERE N = 2"), 1);
    EXPECT_LT(count("SELECT COUNT(*) FROM (" + links + ")"),
              count("SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO"));
    // Requisitions with and without ledger entries, and transfers.
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_REQUISICAO I JOIN "
                    "KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C ON C.SEQUENCIAL_MATERIAL = "
                    "I.SEQUENCIAL_MATERIAL"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_REQUISICAO "
                    "WHERE SEQUENCIAL_MATERIAL IS NULL"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.REQUISICAO R JOIN KORVA_MAT.TIPO_MOVIMENTACAO"
                    " T ON T.CODIGO_TIPO_MOVIMENTACAO = R.CODIGO_TIPO_MOVIMENTACAO"
                    " WHERE T.CLASSIFICACAO = 'T'"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.ITEM_DEVOLUCAO I JOIN "
                    "KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C ON C.SEQUENCIAL_MATERIAL = "
                    "I.SEQUENCIAL_MATERIAL WHERE C.USUARIO_DEVOLUCAO IS NOT NULL"),
              0);
    // Direct applications apportioned to several cost objects, with commitments.
    EXPECT_GT(count("SELECT COUNT(*) FROM (SELECT 1 FROM KORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA "
                    "GROUP BY SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO "
                    "HAVING COUNT(*) > 1)"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM KORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA "
                    "WHERE CODIGO_EMPENHO IS NOT NULL"),
              0);
    // Movements over the last year, today included, in every kind.
    EXPECT_GE(scalar("SELECT MIN(DATA_ATENDIMENTO) FROM KORVA_MAT.ITEM_REQUISICAO").toDouble(),
              kToday - 365);
    for (const char* today :
         {"SELECT COUNT(*) FROM KORVA_MAT.ITEM_REQUISICAO WHERE DATA_ATENDIMENTO >= 45500",
          "SELECT COUNT(*) FROM KORVA_VEN.REQUISICAO_PRODUTO WHERE DATA_MOVIMENTO >= 45500",
          "SELECT COUNT(*) FROM KORVA_MAT.DEVOLUCAO WHERE DATA >= 45500",
          "SELECT COUNT(*) FROM KORVA_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA >= 45500"})
        EXPECT_GT(count(today), 0) << today;
    EXPECT_EQ(scalar("SELECT PLANO_CONTAS_UNIFICADO FROM KORVA.CONFIG_KORVA").toInt(), 1);
}

// As an ERP records them: a report over a period then reads its movements close together.
TEST_F(DemoDataTest, DocumentsAreStoredInTheOrderOfTheirDates) {
    DemoData::generate(db, 400, 7, kToday);
    const std::pair<const char*, const char*> documents[] = {
        {"KORVA_MAT.REQUISICAO", "DATA_REQUISICAO"},
        {"KORVA_VEN.REQUISICAO_PRODUTO", "DATA_MOVIMENTO"},
        {"KORVA_MAT.DEVOLUCAO", "DATA"},
        {"KORVA_MAT.NOTA_ENTRADA", "DATA_ENTRADA"}};
    for (const auto& [table, date] : documents) {
        const QString backwards =
            QStringLiteral("SELECT COUNT(*) FROM (SELECT %2 < LAG(%2) OVER (ORDER BY rowid) B "
                           "FROM %1) WHERE B")
                .arg(table, date);
        EXPECT_EQ(count(backwards), 0) << table;
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1) << table;
    }
}

TEST_F(DemoDataTest, LogosAreBitmapsAndOneCompanyHasNone) {
    DemoData::generate(db, 10, 3, kToday);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE LOGOTIPO IS NULL"), 1);
    const QByteArray logo =
        scalar("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").toByteArray();
    ASSERT_GT(logo.size(), 54);
    EXPECT_TRUE(logo.startsWith("BM"));
    EXPECT_EQ(static_cast<unsigned char>(logo[28]), 24); // bits per pixel
}
