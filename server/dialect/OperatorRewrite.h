#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Name of the function that concatenates as Oracle's || does: NULL counts as '', numbers
// read as Oracle writes them (7, not 7.0), and an empty result is NULL.
inline constexpr const char* kConcatFunction = "ORA_CONCAT";

// At this level, every chain a || b || ... becomes ORA_CONCAT(a, b, ...) (|| binding looser
// than * and /, as in Oracle).
void rewriteOperators(Seq& seq);

// Bounds of the operands of arithmetic at one level, for the rewrites of operators.
inline constexpr size_t kNone = static_cast<size_t>(-1);
bool isSign(const Node& node);
// End of the factor starting at i (signs, a value, a name or call, a group, CASE ... END), or
// kNone when none starts there.
size_t factorEnd(const Seq& seq, size_t i);
// End of the factors joined by * and / starting at i, or kNone.
size_t termEnd(const Seq& seq, size_t i);
// Whether an operand starts at i (a sign after an operand is a binary operator instead).
bool startsTerm(const Seq& seq, size_t i);
// The same when the node before i may have been moved away: afterOperand tells whether it
// ended an operand.
bool startsTerm(const Seq& seq, size_t i, bool afterOperand);

} // namespace server::dialect
