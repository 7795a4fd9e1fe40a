#include "FunctionArguments.h"

#include "NumberFormat.h"
#include "OracleNumber.h"
#include "platform/sql/DialectError.h"

#include <cmath>

namespace server::dialect {

std::optional<std::string> textArgument(sqlite3_value* value) {
    std::string text;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        appendNumberText(text, static_cast<std::int64_t>(sqlite3_value_int64(value)));
        return text;
    case SQLITE_FLOAT:
        appendNumberText(text, sqlite3_value_double(value));
        return text;
    default: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_value_bytes(value)));
    }
    }
}

std::optional<std::int64_t> integerArgument(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT: {
        const double number = std::trunc(sqlite3_value_double(value));
        if (std::fabs(number) > 9e18)
            throw DialectError("ORA-01428: argumento fora do intervalo");
        return static_cast<std::int64_t>(number);
    }
    default: {
        const std::optional<OracleNumber> number =
            parseNumber(textArgument(value).value_or(std::string()));
        if (!number)
            throw DialectError("ORA-01722: número inválido");
        const double whole = std::trunc(number->toDouble());
        if (std::fabs(whole) > 9e18)
            throw DialectError("ORA-01428: argumento fora do intervalo");
        return static_cast<std::int64_t>(whole);
    }
    }
}

void textResult(sqlite3_context* context, const std::string& text) {
    if (text.empty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::vector<size_t> characterStarts(const std::string& text) {
    std::vector<size_t> starts;
    starts.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

void registerScalar(sqlite3* db, const char* name, int argc, ScalarFunction function) {
    const int rc = sqlite3_create_function_v2(db, name, argc,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, function, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ") + name + ": " +
                           sqlite3_errmsg(db));
}

} // namespace server::dialect
