#pragma once

#include "platform/db/SqlDialect.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace server {

// Makes SQLite answer the module's Oracle statements: tokenizer plus rewrites, cached per text.
// Errors are dialect::DialectError (a std::runtime_error) naming what it cannot translate.
class OracleDialect : public platform::db::SqlDialect {
public:
    std::vector<std::string> translate(const std::string& sql) const override;
    std::string serverError(const std::string& engineMessage, bool preparing) const override;

private:
    mutable std::mutex m_mutex;
    mutable std::unordered_map<std::string, std::vector<std::string>> m_cache;
};

// Registers on a connection the Oracle functions and settings SQLite lacks: UPPER, LOWER and
// TRIM as Oracle has them, ROUND on the decimal value, TO_CHAR, TO_NUMBER, TO_DATE, the
// concatenation function the adapter calls for ||, case-sensitive LIKE, and "text" read only as
// a name.
void registerOracleFunctions(sqlite3* db);

} // namespace server
