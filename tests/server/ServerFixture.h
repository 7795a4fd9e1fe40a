#pragma once

#include "QStringPrinter.h"
#include "server/Session.h"
#include "server/TestServer.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

// An in-memory test server and raw SQLite access to it (routines called by their quoted names).
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { db = server::TestServer::open(QString(), QStringLiteral("demo")); }
    void TearDown() override { server::TestServer::close(db); }

    // Runs statements; fails the test on error.
    void exec(const QString& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql.toStdString();
    }

    // First column of the first row (invalid QVariant for NULL or no row); throws on error.
    QVariant scalar(const QString& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        QVariant value;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER:
                value = static_cast<qlonglong>(sqlite3_column_int64(stmt, 0));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(stmt, 0);
                break;
            case SQLITE_TEXT:
                value =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                break;
            case SQLITE_BLOB:
                value = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                                   sqlite3_column_bytes(stmt, 0));
                break;
            default:
                break;
            }
        }
        const std::string error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(error);
        return value;
    }

    // The server's message for a statement that must fail; empty when it did not fail.
    QString errorOf(const QString& sql) {
        try {
            scalar(sql);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    sqlite3* db = nullptr;
};
