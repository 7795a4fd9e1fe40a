#pragma once

#include <string_view>

struct sqlite3;

namespace server::dialect {

// Functions the decimal rewrite calls for a + b, a - b, a * b and a / b: whole numbers stay
// whole numbers (a quotient is never one, as SQLite's 7 * 1.0 / 2 was not), other numbers
// compute as Oracle's NUMBER does (ExactNumber), NULL gives NULL; ORA-01476 for a division by
// zero, ORA-01426 past NUMBER's range.
inline constexpr const char* kAddFunction = "ORA_ADD";
inline constexpr const char* kSubtractFunction = "ORA_SUB";
inline constexpr const char* kMultiplyFunction = "ORA_MUL";
inline constexpr const char* kDivideFunction = "ORA_DIV";

// A comparison with a computed number compares the exact value: ORA_CMP(a, b) is -1, 0 or 1;
// ORA_ABOVE(x) and ORA_BELOW(x) are the nearest doubles above and below an exact x that no
// double holds (x itself otherwise), so that c < x is c < ORA_ABOVE(x) for any double c.
inline constexpr const char* kCompareFunction = "ORA_CMP";
inline constexpr const char* kAboveFunction = "ORA_ABOVE";
inline constexpr const char* kBelowFunction = "ORA_BELOW";
// ORA_NEAREST(x): the nearest double of an exact x (x itself otherwise), where an exact form's
// value leaves the number functions.
inline constexpr const char* kNearestFunction = "ORA_NEAREST";
// ORA_NUMBER_X('text'): a numeric literal read exactly, in its exact form (a literal whose
// digits a double would lose).
inline constexpr const char* kNumberFunction = "ORA_NUMBER_X";

// The arithmetic functions, SUM and AVG (also as window functions), ROUND, MOD, FLOOR, CEIL
// and ABS each have an
// exact form, named by this, whose value is the exact number where no double holds it: the
// form a call takes when another of these functions (or TO_CHAR, ||) reads its value, so that
// the digits carry through a statement and round to a double only where the value leaves
// them. Empty for another function.
std::string_view exactForm(std::string_view function);
bool isExactForm(std::string_view function);
// Whether the function reads exact numbers among its arguments.
bool readsExactNumbers(std::string_view function);

// Registers those functions, replacing SQLite's SUM, AVG, ROUND, MOD, FLOOR, CEIL, ABS and
// SIGN.
void registerDecimalFunctions(sqlite3* db);

} // namespace server::dialect
