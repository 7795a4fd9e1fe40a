#pragma once

#include "platform/sql/SelectBlock.h"

#include <string>
#include <vector>

struct sqlite3;

namespace server::dialect {

// ORA_UNION_VALUE(value, 'table', 'column'): the value as a UNION ALL whose first arm reads that
// column gives it: a whole number becomes a REAL where the column is declared REAL (its affinity
// converts every arm's values as they are read), else the value as it is.
inline constexpr const char* kUnionValueFunction = "ORA_UNION_VALUE";

// Lets SQLite merge a UNION ALL into the key's subquery over it. SQLite keeps apart a UNION ALL
// whose arms give a column different affinities (a table's column has its column's, an
// expression none) and runs it as a co-routine whose every row is copied out again, texts in
// full. subquery is "SELECT … FROM (UNION ALL …) alias" alone, read by the grouping block as
// zAlias, grouped by keys. A union column whose value only passes on to the grouping's sums
// (never compared, never a key, never shown as it is, where affinity or the declared type could
// decide the answer) loses its affinity in every arm: +column, and ORA_UNION_VALUE in the arms
// after the first where the first reads a table's column.
void plainUnionColumns(Node& subquery, const SelectBlock& grouping, const std::string& zAlias,
                       const std::vector<Seq>& keys);

void registerUnionValue(sqlite3* db);

} // namespace server::dialect
