#include "NumberAggregates.h"

#include "DecimalFunctions.h"
#include "DecimalValue.h"
#include "NumberArgument.h"
#include "platform/sql/DialectError.h"

#include <cmath>
#include <sqlite3.h>
#include <string>

namespace server::dialect {

namespace {

constexpr double kNumberLimit = 1e126; // NUMBER holds magnitudes under it

// The running total: in 64 bits while every term is whole, then as a decimal of up to 38
// digits in 128 bits (the common terms, read without their text), then as an exact number.
struct Total {
    bool whole = true;
    sqlite3_int64 wholeSum = 0;
    std::optional<DecimalValue> decimal;
    std::optional<ExactNumber> exact;
    sqlite3_int64 count = 0;

    void add(sqlite3_value* value, bool inverse) {
        // The common term, a double added to a decimal total, without the general reading.
        if (decimal && sqlite3_value_type(value) == SQLITE_FLOAT) {
            const double real = sqlite3_value_double(value);
            const auto read =
                std::fabs(real) < kNumberLimit ? DecimalValue::of(real) : std::nullopt;
            const auto next =
                read ? decimal->plus(inverse ? read->negated() : *read) : std::nullopt;
            if (next) {
                decimal = next;
                count += inverse ? -1 : 1;
                return;
            }
        }
        const NumberArgument term = readNumber(value);
        if (term.isNull())
            return;
        count += inverse ? -1 : 1;
        if (term.kind == NumberArgument::Kind::Integer && whole) {
            sqlite3_int64 next = 0;
            if (inverse ? !__builtin_sub_overflow(wholeSum, term.integer, &next)
                        : !__builtin_add_overflow(wholeSum, term.integer, &next)) {
                wholeSum = next;
                return;
            }
        }
        if (whole) {
            whole = false;
            decimal = DecimalValue::ofInteger(wholeSum);
        }
        if (decimal) {
            if (const auto read = term.toDecimal()) {
                if (const auto next = decimal->plus(inverse ? read->negated() : *read)) {
                    decimal = next;
                    return;
                }
            }
        }
        if (decimal) {
            exact = decimal->exact();
            decimal.reset();
        }
        const ExactNumber number = term.toExact();
        exact = exact->exactPlus(inverse ? number.negated() : number);
    }

    void result(sqlite3_context* context, Handing handing, bool average) const {
        if (count == 0) {
            sqlite3_result_null(context);
            return;
        }
        if (!average && whole) {
            sqlite3_result_int64(context, wholeSum);
            return;
        }
        if (!average && decimal && (handing == Handing::Nearest || decimal->isDouble())) {
            const double sum = decimal->toDouble();
            if (!(std::fabs(sum) < kNumberLimit))
                throw DialectError("ORA-01426: estouro numérico");
            sqlite3_result_double(context, sum);
            return;
        }
        const ExactNumber sum =
            whole ? ExactNumber::ofInteger(wholeSum) : (decimal ? decimal->exact() : *exact);
        resultNumber(context,
                     average ? sum.dividedBy(ExactNumber::ofInteger(count)) : sum.toPrecision(),
                     handing, false);
    }
};

// SQLite's aggregate memory is not aligned for 128-bit numbers: it holds a pointer to the total.
Total* totalOf(sqlite3_context* context, bool create) {
    auto** slot =
        static_cast<Total**>(sqlite3_aggregate_context(context, create ? sizeof(Total*) : 0));
    if (slot && !*slot && create)
        *slot = new Total();
    return slot ? *slot : nullptr;
}

void step(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        if (Total* total = totalOf(context, true))
            total->add(argv[0], false);
        else
            sqlite3_result_error_nomem(context);
    });
}

void inverse(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedNumber(context, [&] {
        if (Total* total = totalOf(context, true))
            total->add(argv[0], true);
    });
}

template <Handing handing, bool average> void value(sqlite3_context* context) {
    guardedNumber(context, [&] {
        if (const Total* total = totalOf(context, false))
            total->result(context, handing, average);
        else
            sqlite3_result_null(context);
    });
}

template <Handing handing, bool average> void final(sqlite3_context* context) {
    value<handing, average>(context);
    if (auto** slot = static_cast<Total**>(sqlite3_aggregate_context(context, 0)))
        delete *slot;
}

template <Handing handing, bool average>
void registerAggregate(sqlite3* db, std::string_view name) {
    const std::string text(name);
    const int status = sqlite3_create_window_function(
        db, text.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, step,
        final<handing, average>, value<handing, average>, inverse, nullptr);
    if (status != SQLITE_OK)
        throw DialectError("Não foi possível registrar a função " + text + ": " +
                           sqlite3_errmsg(db));
}

} // namespace

void registerNumberAggregates(sqlite3* db) {
    registerAggregate<Handing::Nearest, false>(db, "SUM");
    registerAggregate<Handing::Exact, false>(db, exactForm("SUM"));
    registerAggregate<Handing::Nearest, true>(db, "AVG");
    registerAggregate<Handing::Exact, true>(db, exactForm("AVG"));
}

} // namespace server::dialect
