#include "SqliteAnswer.h"

#include "server/dialect/OracleDialect.h"

#include <cctype>
#include <charconv>
#include <sqlite3.h>

namespace {

void bind(sqlite3_stmt* stmt, const Bindings& bindings) {
    for (const auto& [name, value] : bindings) {
        const int at = sqlite3_bind_parameter_index(stmt, name.c_str());
        if (at == 0)
            continue;
        if (const auto* whole = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(stmt, at, *whole);
        else if (const auto* real = std::get_if<double>(&value))
            sqlite3_bind_double(stmt, at, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, at, text->c_str(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
    }
}

// A value with its storage class: 5, 5.0r, '5', x'05' (a REAL by its shortest exact text).
std::string quoted(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, sqlite3_value_double(value)).ptr;
        return std::string(text, end) + "r";
    }
    case SQLITE_TEXT:
        return "'" +
               std::string(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                           static_cast<size_t>(sqlite3_value_bytes(value))) +
               "'";
    default: {
        std::string text = "x'";
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
        for (int i = 0; i < sqlite3_value_bytes(value); ++i) {
            constexpr char kDigits[] = "0123456789abcdef";
            text += kDigits[bytes[i] >> 4];
            text += kDigits[bytes[i] & 15];
        }
        return text + "'";
    }
    }
}

} // namespace

std::string SqliteAnswer::describe() const {
    std::string text;
    for (const std::string& column : columns)
        text += column + " | ";
    text += "\n";
    for (const auto& row : rows) {
        for (const std::string& value : row)
            text += value + " | ";
        text += "\n";
    }
    return text + error;
}

SqliteAnswer sqliteAnswer(sqlite3* db, const server::OracleDialect& dialect,
                          const std::string& oracleSql, const Bindings& bindings) {
    SqliteAnswer answer;
    std::string sql;
    try {
        sql = dialect.translate(oracleSql).back();
    } catch (const std::exception& error) {
        answer.error = error.what();
        return answer;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        answer.error = dialect.serverError(sqlite3_errmsg(db), true);
        return answer;
    }
    bind(stmt, bindings);
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const char* type = sqlite3_column_decltype(stmt, i);
        answer.columns.push_back(std::string(sqlite3_column_name(stmt, i)) + " " +
                                 (type ? type : "-"));
    }
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto& row = answer.rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row.push_back(quoted(sqlite3_column_value(stmt, i)));
    }
    // A statement that fails answers its error: the rows SQLite made before it, in an order a
    // rewrite may change, are no part of the answer (Oracle's fetch ends in the error too).
    if (status != SQLITE_DONE) {
        answer.error = dialect.serverError(sqlite3_errmsg(db), false);
        answer.rows.clear();
    }
    sqlite3_finalize(stmt);
    return answer;
}

std::string parenthesizedParameters(const std::string& oracleSql) {
    std::string result;
    bool inText = false;
    for (size_t i = 0; i < oracleSql.size(); ++i) {
        const char c = oracleSql[i];
        if (c == '\'')
            inText = !inText;
        if (inText || c != ':' || i + 1 == oracleSql.size() ||
            !std::isalpha(static_cast<unsigned char>(oracleSql[i + 1]))) {
            result += c;
            continue;
        }
        size_t end = i + 1;
        while (end < oracleSql.size() &&
               (std::isalnum(static_cast<unsigned char>(oracleSql[end])) || oracleSql[end] == '_'))
            ++end;
        result += "(" + oracleSql.substr(i, end - i) + ")";
        i = end - 1;
    }
    return result;
}
