#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace server {
class OracleDialect;
}

// What a statement answers on SQLite, exactly: each column's name and declared type, each value
// as SQLite's quote() writes it (its storage class shows: 5, 5.0, '5'), or the error (then no
// rows). Two forms of one statement give the same answer exactly when these are equal.
struct SqliteAnswer {
    std::vector<std::string> columns; // "NAME DECLTYPE"
    std::vector<std::vector<std::string>> rows;
    std::string error;

    bool operator==(const SqliteAnswer&) const = default;
    std::string describe() const;
};

using BoundValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using Bindings = std::vector<std::pair<std::string, BoundValue>>; // ":P" → value

// Translates an Oracle statement with the dialect and runs its last step on db.
SqliteAnswer sqliteAnswer(sqlite3* db, const server::OracleDialect& dialect,
                          const std::string& oracleSql, const Bindings& bindings = {});

// The statement with every bound parameter written (:P), which no rewrite takes for a parameter.
std::string parenthesizedParameters(const std::string& oracleSql);
