#pragma once

#include "SelectBlock.h"

namespace platform::sql {

// Turns START WITH ... CONNECT BY PRIOR ... over one table into a recursive common table
// expression that walks every descendant at any depth. The walk is a UNION of whole rows, so
// a cycle in the data ends it instead of looping. The WHERE clause filters the walked rows,
// as in Oracle. cteNumber makes each expression's name unique within a statement.
void rewriteConnectBy(SelectBlock& block, int& cteNumber);

// Pieces of a hierarchy walk that a back end's own walk shares.
namespace hierarchy {
// A column name at i: a name that is no keyword, no NULL and no call.
bool isColumnName(const Seq& seq, size_t i);
// column read through qualifier (its last part kept).
Node qualified(const std::string& qualifier, const Node& column);
// PRIOR columns read the walked row (cte); the others the row joined to it (alias). LEVEL, where
// a walk counts its levels in the column level of cte, reads one more (empty: LEVEL stays).
void qualifyCondition(Seq& seq, const std::string& alias, const std::string& cte,
                      const std::string& level = {});
// A table name or alias: a name token that SQL does not reserve.
bool isPlainName(const Node& node);
// Whether the sequence holds the word, at any depth.
bool hasWord(const Seq& seq, std::string_view upperWord);
} // namespace hierarchy

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
