/*
 * Gives each lookup test an open database and lists of what would have been reported to the user.
 * SetUp opens the handle, attaches the Database to it, fills the table and then installs hooks
 * that append to errors and messages. TearDown takes the hooks away first, then closes the
 * Database and last the handle.
 */
#pragma once

#include "platform/db/Database.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"
#include "server/TestServer.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A test server in memory with "Data_Base" attached to it and a small table of items; the
// error route and the message boxes are recorded instead of shown.
class LookupFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server::TestServer::registerDriver(); }

    void SetUp() override {
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(handle);
        exec("CREATE TABLE KORVA_MAT.ITEM_PESQUISA(CODIGO INTEGER, NOME TEXT, ATIVO INTEGER)");
        // Names differ in case and accents. Items 6 and 7 tell a literal "50%" from a wildcard: an
        // unescaped LIKE pattern matches both, an escaped one only item 6.
        exec("INSERT INTO KORVA_MAT.ITEM_PESQUISA VALUES"
             "(1, 'Parafuso sextavado', 1), (2, 'PARAFUSO fenda', 1), (3, 'Porca', 1),"
             "(4, 'Arruela lisa', 0), (5, 'Ação corretiva', 1),"
             "(6, 'Cola 50% ''extra''; --', 1), (7, 'Cola 500 ''extra''; --', 0)");
        platform::ui::setExceptionHandler(
            [this](QObject*, const std::exception& error) { errors << error.what(); });
        platform::ui::setMessageHook(
            [this](platform::ui::MessageKind, const QString& text) { messages << text; });
    }

    void TearDown() override {
        // Both hooks capture this, so they must go before the fixture is destroyed.
        platform::ui::setMessageHook({});
        platform::ui::resetExceptionHandler();
        database.close();
        server::TestServer::close(handle);
    }

    void exec(const char* sql) {
        char* error = nullptr;
        // A failed assertion leaves only exec(); the calling function goes on.
        ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }

    sqlite3* handle = nullptr;
    platform::db::Database database;
    QStringList errors;
    QStringList messages;
};
