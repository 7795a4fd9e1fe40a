#pragma once

#include "SelectBlock.h"

namespace platform::sql {

// Turns the outer-join marker (+) of a comma join into LEFT JOINs: every condition whose
// columns of one table carry the marker moves into the ON clause of that table, joined after
// the inner tables and after the outer tables it depends on (chains such as A, B(+), C(+)).
void rewriteOuterJoins(SelectBlock& block);

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
