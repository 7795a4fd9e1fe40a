#pragma once

#include "platform/db/Driver.h"
#include "server/dialect/OracleDialect.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

using Rows = std::vector<std::vector<std::string>>;

// A plain in-memory SQLite with the ERP's schemas attached, DUAL, the Oracle functions and
// fake server routines, reached through the real sqlite driver and the Oracle dialect.
class DialectTest : public ::testing::Test {
    friend struct FakeServer;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQLite SQL as it stands (fixtures).
    void sqlite(const std::string& sql);
    // Runs an Oracle query and returns its rows as text: NULL as "NULL", numbers as %.15g.
    Rows rows(const std::string& oracleSql, const platform::db::ParamValues& params = {});
    void execute(const std::string& oracleSql, const platform::db::ParamValues& params = {});
    // The error message of a statement that must fail.
    std::string failure(const std::string& oracleSql, const platform::db::ParamValues& params = {});
    std::vector<std::string> translate(const std::string& oracleSql) const;

    sqlite3* db = nullptr;
    server::OracleDialect dialect;
    std::unique_ptr<platform::db::Connection> connection;
    // What the fake routines were asked, in order, e.g. "SET_EMPRESA(3)".
    std::vector<std::string> calls;
    int priceLookups = 0;
};
