#include "NumberArgument.h"

#include "DialectError.h"

#include <sqlite3.h>
#include <string>

namespace server::dialect {

std::optional<ExactNumber> exactArgument(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_BLOB)
        return std::nullopt;
    return ExactNumber::decoded(sqlite3_value_blob(value), sqlite3_value_bytes(value));
}

NumberArgument readNumber(sqlite3_value* value) {
    NumberArgument argument;
    if (auto exact = exactArgument(value)) {
        argument.kind = NumberArgument::Kind::Exact;
        argument.exact = *exact;
        return argument;
    }
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        argument.kind = NumberArgument::Kind::Integer;
        argument.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        throw DialectError("ORA-01722: número inválido");
    default:
        argument.kind = NumberArgument::Kind::Double;
        argument.real = sqlite3_value_double(value);
        break;
    }
    return argument;
}

ExactNumber NumberArgument::toExact() const {
    switch (kind) {
    case Kind::Integer:
        return ExactNumber::ofInteger(integer);
    case Kind::Double:
        if (auto number = ExactNumber::ofDouble(real))
            return number->toPrecision();
        throw DialectError("ORA-01426: estouro numérico");
    case Kind::Exact:
        return exact;
    case Kind::Null:
        break;
    }
    return {};
}

void resultNumber(sqlite3_context* context, const ExactNumber& number, Handing handing,
                  bool whole) {
    if (whole) {
        if (const auto integer = number.toInteger()) {
            sqlite3_result_int64(context, *integer);
            return;
        }
    }
    if (handing == Handing::Exact && !number.isDouble()) {
        const std::string bytes = number.encoded();
        sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_double(context, number.toDouble());
}

} // namespace server::dialect
