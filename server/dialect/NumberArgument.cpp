#include "NumberArgument.h"

#include "platform/sql/DialectError.h"

#include <cmath>
#include <sqlite3.h>
#include <string>

// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace server::dialect {

namespace {

constexpr double kNumberLimit = 1e126; // NUMBER holds magnitudes under it

[[noreturn]] void overflow() {
    throw DialectError("ORA-01426: estouro numérico");
}

} // namespace

std::optional<ExactNumber> exactArgument(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_BLOB)
        return std::nullopt;
    const void* bytes = sqlite3_value_blob(value);
    const int size = sqlite3_value_bytes(value);
    if (const auto scaled = DecimalValue::decoded(bytes, size))
        return scaled->exact();
    return ExactNumber::decoded(bytes, size);
}

NumberArgument readNumber(sqlite3_value* value) {
    NumberArgument argument;
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        argument.kind = NumberArgument::Kind::Integer;
        argument.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        argument.kind = NumberArgument::Kind::Double;
        argument.real = sqlite3_value_double(value);
        if (!(std::fabs(argument.real) < kNumberLimit))
            overflow();
        break;
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        if ((argument.scaled = DecimalValue::decoded(bytes, size))) {
            argument.kind = NumberArgument::Kind::Scaled;
            return argument;
        }
        if ((argument.exact = ExactNumber::decoded(bytes, size))) {
            argument.kind = NumberArgument::Kind::Exact;
            return argument;
        }
        throw DialectError("ORA-01722: número inválido");
    }
    default:
        throw DialectError("ORA-01722: número inválido");
    }
    return argument;
}

std::optional<DecimalValue> NumberArgument::toDecimal() const {
    switch (kind) {
    case Kind::Integer:
        return DecimalValue::ofInteger(integer);
    case Kind::Double:
        return DecimalValue::of(real);
    case Kind::Scaled:
        return scaled;
    case Kind::Exact:
    case Kind::Null:
        break;
    }
    return std::nullopt;
}

ExactNumber NumberArgument::toExact() const {
    switch (kind) {
    case Kind::Integer:
        return ExactNumber::ofInteger(integer);
    case Kind::Double:
        if (auto number = ExactNumber::ofDouble(real))
            return number->toPrecision();
        overflow();
    case Kind::Scaled:
        return scaled->exact();
    case Kind::Exact:
        return *exact;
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

void resultNumber(sqlite3_context* context, const DecimalValue& number, Handing handing,
                  bool whole) {
    if (whole && number.exponent() >= 0 && number.exponent() <= 18) {
        __int128 value = number.coefficient();
        for (int i = 0; i < number.exponent() && value <= INT64_MAX && value >= INT64_MIN; ++i)
            value *= 10;
        if (value <= INT64_MAX && value >= INT64_MIN) {
            sqlite3_result_int64(context, static_cast<sqlite3_int64>(value));
            return;
        }
    }
    // Past 17 digits no double holds the value: its blob, without the nearest double.
    if (handing == Handing::Exact && !number.isDouble()) {
        if (!number.inRange())
            overflow();
        char bytes[DecimalValue::kEncodedSize];
        number.encode(bytes);
        sqlite3_result_blob(context, bytes, sizeof bytes, SQLITE_TRANSIENT);
        return;
    }
    const double nearest = number.toDouble();
    if (!(std::fabs(nearest) < kNumberLimit))
        overflow();
    sqlite3_result_double(context, std::fabs(nearest) < 1e-130 ? 0.0 : nearest);
}

} // namespace server::dialect
