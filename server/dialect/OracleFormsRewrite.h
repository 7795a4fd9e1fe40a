#pragma once

#include "platform/sql/SqlTree.h"

#include <string>
#include <vector>

namespace server::dialect {

// Oracle forms SQLite spells otherwise, rewritten on the statement as written (before the other
// rewrites): DATE '2024-01-31' literals, TRIM([LEADING | TRAILING | BOTH] [c] FROM x),
// ROUND(date, 'format'), unary + before a text, comparisons with ANY, SOME and ALL, and the
// blank-padded comparison
// Oracle applies between text literals and USER ('a ' = 'a' is true).
void rewriteOracleForms(Seq& seq);

// Oracle's label of each unaliased expression column of a query's select list, read before any
// rewrite: the expression's text as written, upper-cased and without blanks (9.99E125*10);
// "" for a column, a star or an aliased item; empty for a statement that is no query.
std::vector<std::string> expressionLabels(Seq seq);
// After the rewrites: gives each of those columns its label as an alias where SQLite would name
// it otherwise, and writes an unquoted alias in upper case (the select list kept its items).
void applyLabels(Seq& seq, const std::vector<std::string>& labels);

} // namespace server::dialect
