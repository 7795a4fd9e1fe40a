#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Lets NUMBER's digits carry through a statement (see exactForm in DecimalFunctions.h): a
// computed number another number function reads (an argument of +, ROUND, TO_CHAR, ||, …) or
// a comparison compares takes its exact form; SUM and AVG always do, rounded to the nearest
// double by ORA_NEAREST where their value leaves. A comparison of a computed number compares
// the exact value: = and <> as they stand (an exact number no double holds equals no double),
// <, <=, >, >= and BETWEEN through the nearest double on the right side (ORA_ABOVE, ORA_BELOW),
// which keeps an index on the other side usable, or ORA_CMP when both sides are computed. A
// literal such a function reads whose digits a double would lose is read exactly.
void rewriteExactNumbers(Seq& seq);

} // namespace server::dialect
