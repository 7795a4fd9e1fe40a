#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqliteDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::db;

namespace {

// Statements pass unchanged: these tests are about the data layer, not the dialect.
class PlainDialect : public SqlDialect {
public:
    std::vector<std::string> translate(const std::string& sql) const override {
        if (sql.rfind("BLOCK ", 0) == 0) {
            std::vector<std::string> steps;
            std::string rest = sql.substr(6);
            for (size_t at; (at = rest.find(';')) != std::string::npos; rest.erase(0, at + 1))
                steps.push_back(rest.substr(0, at));
            return steps;
        }
        return {sql};
    }
};

sqlite3* openMemory() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE T(ID INTEGER, NOME TEXT, DIA DATE);"
                 "INSERT INTO T VALUES (1,'um',45000),(2,'dois',45001.5),(3,NULL,NULL);",
                 nullptr, nullptr, nullptr);
    return db;
}

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = openMemory();
        Database::registerDriver("ORACLE",
                                 std::make_shared<SqliteDriver>(std::make_shared<PlainDialect>(),
                                                                [this](const QStringList& params) {
                                                                    openedWith = params;
                                                                    return openMemory();
                                                                }));
        database.setDatabaseName("Data_Base");
    }
    void TearDown() override {
        database.close();
        sqlite3_close(handle);
    }

    sqlite3* handle = nullptr;
    QStringList openedWith;
    Database database;
};

} // namespace

TEST_F(QueryTest, NamedParametersMatchInAnyCaseAndServeEveryOccurrence) {
    database.attach(handle);
    Query query(nullptr, "data_base");
    query.addSql("SELECT ID FROM T WHERE ID = :Codigo OR ID = :CODIGO + 1");
    query.addSql("  AND NOME <> ':naoparam' /* :nem */ -- :este");
    ASSERT_EQ(query.params().size(), 1u);
    query.paramByName("codigo").setAsInteger(1);
    query.open();
    EXPECT_EQ(query.fieldByName("id").asInteger(), 1);
    query.next();
    EXPECT_EQ(query.field(0).asInteger(), 2);
    query.next();
    EXPECT_TRUE(query.eof());
}

TEST_F(QueryTest, RowsTypesAndNavigation) {
    database.attach(handle);
    Query query;
    query.setSql({"SELECT ID, NOME, DIA FROM T ORDER BY ID"});
    query.open();
    EXPECT_EQ(query.fieldNames(), (QStringList{"ID", "NOME", "DIA"}));
    EXPECT_EQ(query.fieldByName("DIA").value().type(), VarType::DateTime);
    EXPECT_EQ(query.fieldByName("ID").value().type(), VarType::Int32);
    EXPECT_EQ(query.recordCount(), 3);
    query.last();
    EXPECT_TRUE(query.fieldByName("NOME").isNull());
    EXPECT_EQ(query.recordCount(), 3);
    query.first();
    EXPECT_EQ(query.fieldByName("NOME").asString(), "um");
    query.setCachedValue(0, 1, Variant(QStringLiteral("local")));
    EXPECT_EQ(query.fieldByName("NOME").asString(), "local");
}

TEST_F(QueryTest, AttachAndDetachLeaveTheForeignHandleOpen) {
    database.attach(handle);
    Query query;
    query.setSql({"SELECT COUNT(*) N FROM T"});
    query.open();
    database.close();
    EXPECT_FALSE(query.active());
    EXPECT_EQ(openedWith, QStringList());
    EXPECT_EQ(sqlite3_exec(handle, "SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(database.attach(nullptr), DatabaseError);
    EXPECT_FALSE(database.connected());
}

TEST_F(QueryTest, ConnectsByItselfAndRunsAfterConnect) {
    database.setParams({"SERVER NAME=demo", "DEFAULT COMPANY=5"});
    int afterConnectRuns = 0;
    database.afterConnect = [&](Database& db) {
        ++afterConnectRuns;
        EXPECT_EQ(db.paramValue("default company"), "5");
    };
    Query query;
    query.setSql({"SELECT 1 X"});
    query.open();
    EXPECT_EQ(afterConnectRuns, 1);
    EXPECT_EQ(openedWith.value(0), "SERVER NAME=demo");
    EXPECT_TRUE(database.connected());
    EXPECT_FALSE(database.attached());
}

TEST_F(QueryTest, FailuresCarryClearMessages) {
    database.attach(handle);
    Query query;
    query.setSql({"SELECT * FROM T WHERE ID = :faltando"});
    try {
        query.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("faltando"));
    }
    query.setSql({"SELECT * FROM NAO_EXISTE"});
    EXPECT_THROW(query.open(), DatabaseError);
    EXPECT_THROW(query.fieldByName("X"), DatabaseError);
    Query orphan(nullptr, "Outro");
    orphan.setSql({"SELECT 1"});
    EXPECT_THROW(orphan.open(), DatabaseError);
}

TEST_F(QueryTest, BlocksRunEveryStepWithTheSameParameters) {
    database.attach(handle);
    Query query;
    query.setSql({"BLOCK INSERT INTO T(ID) VALUES (:v);DELETE FROM T WHERE ID = :V - 10;"});
    query.paramByName("V").setAsInteger(11);
    query.execSQL();
    query.setSql({"SELECT ID FROM T ORDER BY ID"});
    query.open();
    query.last();
    EXPECT_EQ(query.fieldByName("ID").asInteger(), 11);
    EXPECT_EQ(query.recordCount(), 3);
}

TEST_F(QueryTest, SameTextOpenTwiceAtOnce) {
    database.attach(handle);
    Query a, b;
    a.setSql({"SELECT ID FROM T ORDER BY ID"});
    b.setSql({"SELECT ID FROM T ORDER BY ID"});
    a.open();
    a.next();
    b.open();
    EXPECT_EQ(a.field(0).asInteger(), 2);
    EXPECT_EQ(b.field(0).asInteger(), 1);
}

// Read forward only, a query holds the rows from the current one to the furthest row looked at;
// going back runs the statement again with the values it was opened with.
TEST_F(QueryTest, ForwardOnlyReadingHoldsFewRowsAndReadsReleasedRowsAgain) {
    database.attach(handle);
    Query query;
    query.setSql(
        {"WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < :ULTIMO)",
         "SELECT I, 'DOC ' || I AS DOC FROM N"});
    query.paramByName("ULTIMO").setAsInteger(99999);
    query.open();
    query.setForwardOnly(true);
    query.paramByName("ULTIMO").setAsInteger(5);
    int rows = 0;
    int mostHeld = 0;
    std::size_t mostMemory = 0;
    for (; !query.eof(); query.next(), ++rows) {
        ASSERT_EQ(query.field(0).asInteger(), rows);
        const int ahead = query.recNo() + 50; // as a report measures a group
        if (ahead >= query.fetchedCount())
            query.fetchMore(ahead - query.fetchedCount() + 1);
        if (ahead < query.fetchedCount()) {
            ASSERT_EQ(query.value(ahead, 1).toString(), QStringLiteral("DOC %1").arg(ahead));
        }
        mostHeld = std::max(mostHeld, query.heldRows());
        mostMemory = std::max(mostMemory, query.rowsMemoryUse());
    }
    EXPECT_EQ(rows, 100000);
    EXPECT_LE(mostHeld, 51);
    EXPECT_LT(mostMemory, 4u << 20);
    try {
        query.value(10, 0);
        ADD_FAILURE() << "a released row was read";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().startsWith("A linha 11 da consulta já foi descartada"))
            << error.what();
    }

    const auto at = [&query] { return query.fieldByName("DOC").asString(); };
    query.first();
    EXPECT_EQ(at(), "DOC 0");
    EXPECT_FALSE(query.eof());
    query.moveTo(70000);
    EXPECT_EQ(at(), "DOC 70000");
    EXPECT_LE(query.heldRows(), 1);
    query.prior();
    EXPECT_EQ(at(), "DOC 69999");
    query.last();
    EXPECT_EQ(at(), "DOC 99999");
    EXPECT_EQ(query.heldRows(), 1);
    query.moveTo(100000); // past the end: it stays on the last row
    EXPECT_EQ(at(), "DOC 99999");

    // Turned off, the rows read again stay.
    query.setForwardOnly(false);
    query.moveTo(3);
    query.next();
    EXPECT_EQ(query.value(0, 1).toString(), "DOC 0");
    EXPECT_EQ(query.firstHeldRow(), 0);
}
