#include "DecimalFunctions.h"

#include "DecimalValue.h"
#include "platform/sql/DialectError.h"

#include <optional>
#include <sqlite3.h>
#include <string>

namespace server::dialect {

namespace {

enum class Operation { Add, Subtract, Multiply };

bool integerOperation(Operation operation, sqlite3_int64 a, sqlite3_int64 b,
                      sqlite3_int64& result) {
    switch (operation) {
    case Operation::Add:
        return !__builtin_add_overflow(a, b, &result);
    case Operation::Subtract:
        return !__builtin_sub_overflow(a, b, &result);
    case Operation::Multiply:
        return !__builtin_mul_overflow(a, b, &result);
    }
    return false;
}

double decimalOperation(Operation operation, double a, double b) {
    switch (operation) {
    case Operation::Add:
        return decimalSum(a, b);
    case Operation::Subtract:
        return decimalSum(a, -b);
    case Operation::Multiply:
        return decimalProduct(a, b);
    }
    return 0;
}

// Text and other values convert to numbers as SQLite's own operators convert them.
template <Operation operation>
void arithmetic(sqlite3_context* context, int, sqlite3_value** argv) {
    const int typeA = sqlite3_value_numeric_type(argv[0]);
    const int typeB = sqlite3_value_numeric_type(argv[1]);
    if (typeA == SQLITE_NULL || typeB == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_int64 whole = 0;
    if (typeA == SQLITE_INTEGER && typeB == SQLITE_INTEGER &&
        integerOperation(operation, sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]),
                         whole)) {
        sqlite3_result_int64(context, whole);
        return;
    }
    sqlite3_result_double(context, decimalOperation(operation, sqlite3_value_double(argv[0]),
                                                    sqlite3_value_double(argv[1])));
}

// SUM as SQLite's: NULL over no value, a whole number over whole numbers; other values add up
// exactly as decimals (in binary only past 38 digits).
struct Sum {
    bool any = false;
    bool whole = true;
    sqlite3_int64 wholeSum = 0;
    std::optional<DecimalValue> exact = DecimalValue::ofInteger(0);
    double binary = 0; // once the exact sum no longer fits

    void add(sqlite3_value* value, bool inverse) {
        const int type = sqlite3_value_numeric_type(value);
        if (type == SQLITE_NULL)
            return;
        any = true;
        if (type == SQLITE_INTEGER && whole) {
            const sqlite3_int64 term = sqlite3_value_int64(value);
            sqlite3_int64 next = 0;
            if (inverse ? !__builtin_sub_overflow(wholeSum, term, &next)
                        : !__builtin_add_overflow(wholeSum, term, &next)) {
                wholeSum = next;
                return;
            }
        }
        if (whole) {
            whole = false;
            exact = DecimalValue::ofInteger(wholeSum);
            if (type == SQLITE_INTEGER) // the term that overflowed
                return addDecimal(static_cast<double>(sqlite3_value_int64(value)), inverse);
        }
        addDecimal(sqlite3_value_double(value), inverse);
    }

    void addDecimal(double term, bool inverse) {
        const auto decimal = DecimalValue::of(term);
        if (exact && decimal) {
            if (const auto next = exact->plus(inverse ? decimal->negated() : *decimal)) {
                exact = next;
                return;
            }
        }
        // Past 38 digits (or infinite): the rest adds in binary, from what was exact so far.
        if (exact)
            binary += exact->toDouble();
        exact.reset();
        binary += inverse ? -term : term;
    }

    void result(sqlite3_context* context) const {
        if (!any)
            sqlite3_result_null(context);
        else if (whole)
            sqlite3_result_int64(context, wholeSum);
        else
            sqlite3_result_double(context, (exact ? exact->toDouble() : 0) + binary);
    }
};

// SQLite's aggregate memory is not aligned for 128-bit numbers: it holds a pointer to the sum.
Sum* sumOf(sqlite3_context* context, bool create) {
    auto** slot = static_cast<Sum**>(sqlite3_aggregate_context(context, create ? sizeof(Sum*) : 0));
    if (slot && !*slot && create)
        *slot = new Sum();
    return slot ? *slot : nullptr;
}

void sumStep(sqlite3_context* context, int, sqlite3_value** argv) {
    if (Sum* sum = sumOf(context, true))
        sum->add(argv[0], false);
    else
        sqlite3_result_error_nomem(context);
}

void sumInverse(sqlite3_context* context, int, sqlite3_value** argv) {
    if (Sum* sum = sumOf(context, true))
        sum->add(argv[0], true);
}

void sumValue(sqlite3_context* context) {
    if (const Sum* sum = sumOf(context, false))
        sum->result(context);
    else
        sqlite3_result_null(context);
}

void sumFinal(sqlite3_context* context) {
    sumValue(context);
    if (auto** slot = static_cast<Sum**>(sqlite3_aggregate_context(context, 0)))
        delete *slot;
}

void check(sqlite3* db, int status, const char* name) {
    if (status != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ") + name + ": " +
                           sqlite3_errmsg(db));
}

} // namespace

void registerDecimalFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const auto scalar = [&](const char* name,
                            void (*function)(sqlite3_context*, int, sqlite3_value**)) {
        check(db,
              sqlite3_create_function_v2(db, name, 2, flags, nullptr, function, nullptr, nullptr,
                                         nullptr),
              name);
    };
    scalar(kAddFunction, arithmetic<Operation::Add>);
    scalar(kSubtractFunction, arithmetic<Operation::Subtract>);
    scalar(kMultiplyFunction, arithmetic<Operation::Multiply>);
    check(db,
          sqlite3_create_window_function(db, "SUM", 1, flags, nullptr, sumStep, sumFinal, sumValue,
                                         sumInverse, nullptr),
          "SUM");
}

} // namespace server::dialect
