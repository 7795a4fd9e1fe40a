#pragma once

#include "DecimalValue.h"
#include "ExactNumber.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <sqlite3.h>

namespace server::dialect {

// A function's argument read as a number: a whole number, a double, or an exact number that
// another of the adapter's number functions passed on (a value no double holds). Texts that
// read as numbers convert as SQLite's own operators convert them; others, and blobs, are
// ORA-01722.
struct NumberArgument {
    // Scaled: an exact number of up to 38 digits; Exact: a wider one.
    enum class Kind { Null, Integer, Double, Scaled, Exact };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::optional<DecimalValue> scaled;
    std::optional<ExactNumber> exact;

    bool isNull() const { return kind == Kind::Null; }
    bool isPlain() const { return kind == Kind::Integer || kind == Kind::Double; }
    ExactNumber toExact() const;
    // As a decimal of up to 38 digits, when it is one.
    std::optional<DecimalValue> toDecimal() const;
};

// ORA-01426 for a double NUMBER cannot hold (1E126 or more).
NumberArgument readNumber(sqlite3_value* value);

// The exact number a blob argument carries, if it is one.
std::optional<ExactNumber> exactArgument(sqlite3_value* value);

// How a number function hands on its result: as the nearest double (a value leaving the
// adapter's functions) or, where no double holds it, as the exact number itself (a value
// another number function reads).
enum class Handing { Nearest, Exact };

// whole: a result that is a whole number comes back an INTEGER (the operands were).
void resultNumber(sqlite3_context* context, const ExactNumber& number, Handing handing, bool whole);
// The same for a result of up to 38 digits; ORA-01426 past NUMBER's range, 0 under it.
void resultNumber(sqlite3_context* context, const DecimalValue& number, Handing handing,
                  bool whole);

// Runs body, turning a thrown error into the statement's error.
template <typename Body> void guardedNumber(sqlite3_context* context, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

} // namespace server::dialect
