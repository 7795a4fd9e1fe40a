#include "DecimalFunctions.h"

#include "DecimalValue.h"
#include "NumberAggregates.h"
#include "NumberArgument.h"
#include "NumberFunctions.h"
#include "OperatorRewrite.h"
#include "platform/sql/DialectError.h"

#include <cmath>
#include <sqlite3.h>
#include <string>

// The decimals' coefficients are 128-bit, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace server::dialect {

namespace {

enum class Operation { Add, Subtract, Multiply, Divide };

bool integerOperation(Operation operation, sqlite3_int64 a, sqlite3_int64 b,
                      sqlite3_int64& result) {
    switch (operation) {
    case Operation::Add:
        return !__builtin_add_overflow(a, b, &result);
    case Operation::Subtract:
        return !__builtin_sub_overflow(a, b, &result);
    case Operation::Multiply:
        return !__builtin_mul_overflow(a, b, &result);
    case Operation::Divide:
        return false;
    }
    return false;
}

constexpr double kExactIntegers = 9007199254740992.0; // 2^53

bool smallInteger(double value) {
    return std::fabs(value) <= kExactIntegers && std::nearbyint(value) == value;
}

// The short paths of two plain numbers: the double that holds the exact result, if found.
std::optional<double> shortPath(Operation operation, double a, double b) {
    switch (operation) {
    case Operation::Add:
    case Operation::Subtract: {
        const double y = operation == Operation::Add ? b : -b;
        if (smallInteger(a) && smallInteger(y) && std::fabs(a + y) <= kExactIntegers)
            return a + y;
        return shortDecimalSum(a, y);
    }
    case Operation::Multiply:
        if (smallInteger(a) && smallInteger(b) && std::fabs(a * b) <= kExactIntegers)
            return a * b;
        return shortDecimalProduct(a, b);
    case Operation::Divide:
        return std::nullopt;
    }
    return std::nullopt;
}

// a / b as the nearest double of the exact quotient, when both are decimals whose digits,
// brought to one exponent, are exact doubles: then one division rounds once, and no quotient of
// such numbers lies so near the middle of two doubles that NUMBER's 40 digits would round it
// otherwise.
std::optional<double> shortQuotient(const NumberArgument& a, const NumberArgument& b) {
    const auto x = a.toDecimal();
    const auto y = b.toDecimal();
    if (!x || !y || y->coefficient() == 0)
        return std::nullopt;
    const int shift = x->exponent() - y->exponent();
    if (shift > 15 || shift < -15)
        return std::nullopt;
    constexpr double kExact = 9007199254740992.0; // 2^53
    const double numerator =
        static_cast<double>(x->coefficient()) * exactPowerOf10(std::max(shift, 0));
    const double denominator =
        static_cast<double>(y->coefficient()) * exactPowerOf10(std::max(-shift, 0));
    const auto magnitude = [](__int128 value) { return value < 0 ? -value : value; };
    if (magnitude(x->coefficient()) > static_cast<__int128>(kExact) ||
        magnitude(y->coefficient()) > static_cast<__int128>(kExact) ||
        !(std::fabs(numerator) < kExact) || !(std::fabs(denominator) < kExact))
        return std::nullopt;
    const double quotient = numerator / denominator;
    return quotient == 0 ? 0.0 : quotient;
}

ExactNumber exactOperation(Operation operation, const ExactNumber& a, const ExactNumber& b) {
    switch (operation) {
    case Operation::Add:
        return a.plus(b);
    case Operation::Subtract:
        return a.minus(b);
    case Operation::Multiply:
        return a.times(b);
    case Operation::Divide:
        return a.dividedBy(b);
    }
    return {};
}

template <Operation operation, Handing handing>
void arithmetic(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const NumberArgument a = readNumber(argv[0]);
        const NumberArgument b = readNumber(argv[1]);
        if (a.isNull() || b.isNull()) {
            sqlite3_result_null(context);
            return;
        }
        const bool integers =
            a.kind == NumberArgument::Kind::Integer && b.kind == NumberArgument::Kind::Integer;
        sqlite3_int64 whole = 0;
        if (integers && integerOperation(operation, a.integer, b.integer, whole)) {
            sqlite3_result_int64(context, whole);
            return;
        }
        if (a.isPlain() && b.isPlain() && !integers) {
            const auto plain = [](const NumberArgument& n) {
                return n.kind == NumberArgument::Kind::Double ? n.real
                                                              : static_cast<double>(n.integer);
            };
            if (const auto result = shortPath(operation, plain(a), plain(b))) {
                sqlite3_result_double(context, *result);
                return;
            }
        }
        if (operation == Operation::Divide && handing == Handing::Nearest) {
            if (const auto quotient = shortQuotient(a, b)) {
                sqlite3_result_double(context, *quotient);
                return;
            }
        }
        if (operation != Operation::Divide) {
            // Up to 38 digits in 128 bits, the exact number's digits only past them.
            const auto x = a.toDecimal();
            const auto y = b.toDecimal();
            const auto result = !x || !y                           ? std::nullopt
                                : operation == Operation::Multiply ? x->times(*y)
                                : operation == Operation::Add      ? x->plus(*y)
                                                                   : x->plus(y->negated());
            if (result) {
                resultNumber(context, *result, handing, integers);
                return;
            }
        }
        resultNumber(context, exactOperation(operation, a.toExact(), b.toExact()), handing,
                     integers && operation != Operation::Divide);
    });
}

void check(sqlite3* db, int status, const char* name) {
    if (status != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ") + name + ": " +
                           sqlite3_errmsg(db));
}

struct ExactForm {
    std::string_view function;
    std::string_view exact;
};

constexpr ExactForm kExactForms[] = {
    {kAddFunction, "ORA_ADD_X"},
    {kSubtractFunction, "ORA_SUB_X"},
    {kMultiplyFunction, "ORA_MUL_X"},
    {kDivideFunction, "ORA_DIV_X"},
    {"SUM", "ORA_SUM_X"},
    {"AVG", "ORA_AVG_X"},
    {"ROUND", "ORA_ROUND_X"},
    {"FLOOR", "ORA_FLOOR_X"},
    {"CEIL", "ORA_CEIL_X"},
    {"ABS", "ORA_ABS_X"},
    {"MOD", "ORA_MOD_X"},
};

} // namespace

std::string_view exactForm(std::string_view function) {
    for (const ExactForm& form : kExactForms)
        if (form.function == function)
            return form.exact;
    return {};
}

bool isExactForm(std::string_view function) {
    for (const ExactForm& form : kExactForms)
        if (form.exact == function)
            return true;
    return false;
}

bool readsExactNumbers(std::string_view function) {
    return !exactForm(function).empty() || isExactForm(function) || function == "TO_CHAR" ||
           function == kConcatFunction || function == kCompareFunction ||
           function == kAboveFunction || function == kBelowFunction ||
           function == kNearestFunction || function == "SIGN";
}

void registerDecimalFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const auto scalar = [&](std::string_view name,
                            void (*function)(sqlite3_context*, int, sqlite3_value**)) {
        const std::string text(name);
        check(db,
              sqlite3_create_function_v2(db, text.c_str(), 2, flags, nullptr, function, nullptr,
                                         nullptr, nullptr),
              text.c_str());
    };
    scalar(kAddFunction, arithmetic<Operation::Add, Handing::Nearest>);
    scalar(kSubtractFunction, arithmetic<Operation::Subtract, Handing::Nearest>);
    scalar(kMultiplyFunction, arithmetic<Operation::Multiply, Handing::Nearest>);
    scalar(kDivideFunction, arithmetic<Operation::Divide, Handing::Nearest>);
    scalar(exactForm(kAddFunction), arithmetic<Operation::Add, Handing::Exact>);
    scalar(exactForm(kSubtractFunction), arithmetic<Operation::Subtract, Handing::Exact>);
    scalar(exactForm(kMultiplyFunction), arithmetic<Operation::Multiply, Handing::Exact>);
    scalar(exactForm(kDivideFunction), arithmetic<Operation::Divide, Handing::Exact>);
    registerNumberAggregates(db);
    registerNumberFunctions(db);
}

} // namespace server::dialect
