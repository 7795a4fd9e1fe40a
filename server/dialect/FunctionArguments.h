#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace server::dialect {

// How the application functions of the text, date and hierarchy families read their
// arguments and give their results, as Oracle converts them.

// The value as Oracle reads it as text (numbers in Oracle's plain form); nullopt for NULL.
std::optional<std::string> textArgument(sqlite3_value* value);
// A whole-number argument, truncated towards zero as Oracle truncates positions and lengths;
// nullopt for NULL. Throws DialectError (ORA-01722) for a text that is no number.
std::optional<std::int64_t> integerArgument(sqlite3_value* value);
// Oracle has no empty text: a zero-length result is NULL.
void textResult(sqlite3_context* context, const std::string& text);
// Byte offsets of the characters of a UTF-8 text, plus its size at the end.
std::vector<size_t> characterStarts(const std::string& text);

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
// Registers a deterministic function; throws DialectError when SQLite refuses it.
void registerScalar(sqlite3* db, const char* name, int argc, ScalarFunction function);

// Runs body, turning a thrown error into the statement's error.
template <typename Body> void guardedCall(sqlite3_context* context, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

} // namespace server::dialect
