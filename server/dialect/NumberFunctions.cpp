#include "NumberFunctions.h"

#include "DecimalFunctions.h"
#include "NumberArgument.h"
#include "OracleNumber.h"
#include "platform/sql/DialectError.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <string>

namespace server::dialect {

namespace {

constexpr double kExactPowers10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Whether a double rounded to places decimals is n / 10^places with n under 10^15, which the
// double holds whole.
bool holdsRounded(double rounded, int places) {
    return places >= 0 && places <= 15 && std::fabs(rounded) * kExactPowers10[places] < 1e15;
}

template <Handing handing>
void roundFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const NumberArgument number = readNumber(argv[0]);
        if (number.isNull() || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
            sqlite3_result_null(context);
            return;
        }
        // Past 400 places every NUMBER rounds to itself or to 0.
        const int places = argc > 1 ? std::clamp(sqlite3_value_int(argv[1]), -400, 400) : 0;
        if (number.kind == NumberArgument::Kind::Integer && places >= 0) {
            sqlite3_result_int64(context, number.integer);
            return;
        }
        if (number.kind == NumberArgument::Kind::Double) {
            const double rounded = roundDecimal(number.real, places);
            if (handing == Handing::Nearest || holdsRounded(rounded, places)) {
                sqlite3_result_double(context, rounded);
                return;
            }
        }
        if (const auto decimal = number.toDecimal()) {
            if (const auto rounded = decimal->rounded(places)) {
                resultNumber(context, *rounded, handing, false);
                return;
            }
        }
        resultNumber(context, number.toExact().rounded(places), handing, false);
    });
}

template <Handing handing> void modFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const NumberArgument m = readNumber(argv[0]);
        const NumberArgument n = readNumber(argv[1]);
        if (m.isNull() || n.isNull()) {
            sqlite3_result_null(context);
            return;
        }
        const bool integers =
            m.kind == NumberArgument::Kind::Integer && n.kind == NumberArgument::Kind::Integer;
        if (integers) {
            // The sign of m, as C++'s remainder; MOD(m, 0) is m.
            sqlite3_result_int64(context, n.integer == 0    ? m.integer
                                          : n.integer == -1 ? 0
                                                            : m.integer % n.integer);
            return;
        }
        resultNumber(context, m.toExact().modulo(n.toExact()), handing, false);
    });
}

enum class Whole { Floor, Ceil, Abs };

ExactNumber wholeOf(const ExactNumber& number, Whole which) {
    if (which == Whole::Abs)
        return number.isNegative() ? number.negated() : number;
    const ExactNumber truncated = number.truncated(0);
    if (truncated.compare(number) == 0)
        return truncated;
    const bool down = which == Whole::Floor;
    if (number.isNegative() != down)
        return truncated;
    return truncated.plus(ExactNumber::ofInteger(down ? -1 : 1));
}

// FLOOR, CEIL and ABS: whole numbers stay whole numbers, doubles stay doubles (the nearest
// integer of a double is that of its shortest decimal), exact numbers exact.
template <Whole which, Handing handing>
void wholeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const NumberArgument number = readNumber(argv[0]);
        switch (number.kind) {
        case NumberArgument::Kind::Null:
            sqlite3_result_null(context);
            return;
        case NumberArgument::Kind::Integer:
            if (which != Whole::Abs || number.integer != INT64_MIN) {
                sqlite3_result_int64(context, which == Whole::Abs && number.integer < 0
                                                  ? -number.integer
                                                  : number.integer);
                return;
            }
            break;
        case NumberArgument::Kind::Double:
            sqlite3_result_double(context, which == Whole::Abs     ? std::fabs(number.real)
                                           : which == Whole::Floor ? std::floor(number.real)
                                                                   : std::ceil(number.real));
            return;
        default:
            break;
        }
        resultNumber(context, wholeOf(number.toExact(), which), handing,
                     number.kind == NumberArgument::Kind::Integer);
    });
}

void signFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const NumberArgument number = readNumber(argv[0]);
        if (number.isNull())
            sqlite3_result_null(context);
        else
            sqlite3_result_int(context, number.toExact().compare(ExactNumber()));
    });
}

void compareFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const NumberArgument a = readNumber(argv[0]);
        const NumberArgument b = readNumber(argv[1]);
        if (a.isNull() || b.isNull())
            sqlite3_result_null(context);
        else
            sqlite3_result_int(context, a.toExact().compare(b.toExact()));
    });
}

// The nearest double on one side of an exact number no double holds; the value itself
// otherwise.
template <bool above> void boundFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto exact = exactArgument(argv[0]);
    if (!exact) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const double nearest = exact->toDouble();
    const int side = ExactNumber::ofDouble(nearest)->compare(*exact);
    if (above)
        sqlite3_result_double(context, side >= 0 ? nearest : std::nextafter(nearest, INFINITY));
    else
        sqlite3_result_double(context, side <= 0 ? nearest : std::nextafter(nearest, -INFINITY));
}

void nearestFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (const auto exact = exactArgument(argv[0]))
        sqlite3_result_double(context, exact->toDouble());
    else
        sqlite3_result_value(context, argv[0]);
}

void numberFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const auto number = ExactNumber::ofText(text ? text : "");
        if (!number)
            throw DialectError("ORA-01722: número inválido");
        resultNumber(context, number->toPrecision(), Handing::Exact, false);
    });
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

void define(sqlite3* db, std::string_view name, int argc, Function function) {
    const std::string text(name);
    if (sqlite3_create_function_v2(db, text.c_str(), argc,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   function, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DialectError("Não foi possível registrar a função " + text + ": " +
                           sqlite3_errmsg(db));
}

} // namespace

void registerNumberFunctions(sqlite3* db) {
    for (int argc : {1, 2}) {
        define(db, "ROUND", argc, roundFunction<Handing::Nearest>);
        define(db, exactForm("ROUND"), argc, roundFunction<Handing::Exact>);
    }
    define(db, "MOD", 2, modFunction<Handing::Nearest>);
    define(db, exactForm("MOD"), 2, modFunction<Handing::Exact>);
    define(db, "FLOOR", 1, wholeFunction<Whole::Floor, Handing::Nearest>);
    define(db, exactForm("FLOOR"), 1, wholeFunction<Whole::Floor, Handing::Exact>);
    define(db, "CEIL", 1, wholeFunction<Whole::Ceil, Handing::Nearest>);
    define(db, exactForm("CEIL"), 1, wholeFunction<Whole::Ceil, Handing::Exact>);
    define(db, "ABS", 1, wholeFunction<Whole::Abs, Handing::Nearest>);
    define(db, exactForm("ABS"), 1, wholeFunction<Whole::Abs, Handing::Exact>);
    define(db, "SIGN", 1, signFunction);
    define(db, kCompareFunction, 2, compareFunction);
    define(db, kAboveFunction, 1, boundFunction<true>);
    define(db, kBelowFunction, 1, boundFunction<false>);
    define(db, kNearestFunction, 1, nearestFunction);
    define(db, kNumberFunction, 1, numberFunction);
}

} // namespace server::dialect
