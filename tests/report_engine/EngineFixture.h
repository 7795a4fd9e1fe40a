/*
 * Gives each report test its own in-memory SQLite server with a MOV table, a Database attached to
 * it and a query that reads the table by ID. Rows go in through the raw handle, by exec or add,
 * while reports read them back through query, which is only given its SQL here and is opened by
 * the run. TearDown lets go of the query, the database and the handle in that order, the reverse
 * of SetUp.
 */
#pragma once

#include "PageText.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Page.h"
#include "platform/report/PageGenerator.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "server/TestServer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

// Texts read as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
#include <vector>

// A test server in memory holding one table of movements that the reports read:
// MOV(FAMILIA, OBJETO, MATERIAL, QUANTIDADE, VALOR, DATA, DESCRICAO).
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        server::TestServer::registerDriver();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(handle);
        exec("CREATE TABLE MOV(ID INTEGER, FAMILIA TEXT, OBJETO TEXT, MATERIAL TEXT, "
             "QUANTIDADE REAL, VALOR REAL, DATA DATE, DESCRICAO TEXT)");
        query = std::make_unique<platform::db::Query>();
        query->setSql({QStringLiteral("SELECT * FROM MOV ORDER BY ID")});
    }
    void TearDown() override {
        query.reset();
        database.close();
        server::TestServer::close(handle);
    }

    void exec(const char* sql) {
        // SQLite allocates the message, so it goes back through sqlite3_free. The failure is
        // non-fatal: the test goes on after a bad statement.
        char* error = nullptr;
        if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error;
            sqlite3_free(error);
        }
    }

    // A thousand movements "Material 1" … "Material 1000" (quantity = id), one 4 mm detail line
    // each, 71 to a page.
    void thousandLines(platform::report::Report& report, platform::report::Pipeline& pipeline) {
        // The recursion adds a row while i is below 1000, so 1000 is the last. A 297 mm page less
        // two 6.35 mm margins holds 284.3 / 4 = 71 whole lines, so the thousand take 15 pages.
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
             "INSERT INTO MOV(ID, MATERIAL, QUANTIDADE) SELECT i, 'Material ' || i, i FROM n");
        report.setPipeline(&pipeline);
        pipeline.setDataSet(query.get());
        report.detail()->setHeight(4);
        report.detail()
            ->add<platform::report::DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(0, 0, 60, 3.2);
    }

    // Adds a movement; ids keep the insertion order.
    void add(const char* familia, const char* objeto, const char* material, double quantidade,
             double valor, const char* descricao = "") {
        sqlite3_stmt* stmt = nullptr;
        // Six placeholders fill ID to VALOR, then DATA is a literal that prints as 15/03/2024, so
        // descricao is the seventh parameter though DESCRICAO is the eighth column.
        sqlite3_prepare_v2(handle, "INSERT INTO MOV VALUES(?,?,?,?,?,?,45366.0,?)", -1, &stmt,
                           nullptr);
        sqlite3_bind_int(stmt, 1, ++lastId);
        // SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass temporaries.
        sqlite3_bind_text(stmt, 2, familia, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, objeto, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 4, material, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 5, quantidade);
        sqlite3_bind_double(stmt, 6, valor);
        sqlite3_bind_text(stmt, 7, descricao, -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }

    sqlite3* handle = nullptr;
    platform::db::Database database;
    std::unique_ptr<platform::db::Query> query;
    int lastId = 0;
};
