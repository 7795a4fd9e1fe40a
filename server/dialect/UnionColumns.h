#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Lets SQLite merge a UNION ALL into the query over it. SQLite keeps apart a UNION ALL whose arms
// give a column different affinities (a table's column has its column's, an expression none) and
// runs it as a co-routine whose every row is copied out again, texts in full. Where the subquery
// is "SELECT … FROM (UNION ALL …) alias" alone and never compares the union's columns (their
// affinity could decide such a comparison), each arm's plain columns become +column: the same
// values, without affinity.
void plainUnionColumns(Node& subquery);

} // namespace server::dialect
