#pragma once

#include "platform/db/SqlDialect.h"

struct sqlite3;

namespace server {

// Makes SQLite answer the module's Oracle statements: tokenizer plus rewrites, cached per text.
class OracleDialect : public platform::db::SqlDialect {
public:
    std::vector<std::string> translate(const std::string& sql) const override;
};

// Registers on a connection the Oracle functions and settings SQLite lacks (DECODE, NVL, ...).
void registerOracleFunctions(sqlite3* db);

} // namespace server
