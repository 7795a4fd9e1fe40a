#pragma once

#include "module/ModuleApplication.h"
#include "module/TDataModule_Library.h"
#include "platform/ui/MessageBox.h"
#include "server/TestServer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The module loaded as at library load, beside a test server standing for the host's connection.
class ModuleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleApplication::load();
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        platform::ui::setMessageHook(
            [this](platform::ui::MessageKind, const QString& text) { messages << text; });
    }
    void TearDown() override {
        platform::ui::setMessageHook({});
        ModuleApplication::unload();
        server::TestServer::close(handle);
    }

    // Raw SQLite on the host's connection, for fixtures and checks.
    void exec(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    QString scalar(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        QString value;
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return value;
    }

    platform::db::Database& database() { return *DataModule_Library->Database1; }

    sqlite3* handle = nullptr;
    QStringList messages;
};
