#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::db {

// One Oracle statement or anonymous block as the PostgreSQL statements (with orafce and the
// ERP's schema for PostgreSQL) that do its work, run in order.
struct PostgresTranslation {
    std::vector<std::string> steps;
    bool cacheable = true; // false when the text carries a secret (SET ROLE)
    // Texts the translation binds as parameters of its own (the role's password), by name.
    std::vector<std::pair<std::string, std::string>> texts;
};

// Throws platform::sql::DialectError naming what it cannot translate; nothing is half
// translated.
PostgresTranslation translateForPostgres(std::string_view oracleSql);

} // namespace platform::db
