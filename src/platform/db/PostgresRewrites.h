#pragma once

#include "platform/sql/SelectBlock.h"

namespace platform::db::postgres {

using platform::sql::SelectBlock;
using platform::sql::Seq;

// Names as PostgreSQL reads them: a quoted name in upper case (Oracle's spelling of an unquoted
// name) in lower case, package routines (SCHEMA.PACKAGE.ROUTINE) as SCHEMA.PACKAGE__ROUTINE
// with their parentheses, SYSDATE and USER (the login, whatever role is set) as calls, NVL as
// COALESCE, MINUS as EXCEPT, the session's private tables as temporary tables, and '' as NULL,
// as in Oracle. ROWNUM and ROWID are refused.
void rewriteNames(Seq& seq);

// A subquery in FROM without a name gets one: PostgreSQL requires it.
void nameFromSubqueries(SelectBlock& block, int& subqueryNumber);

// Once a FROM holds a JOIN, its commas become CROSS JOINs: PostgreSQL lets an ON clause name
// only the tables joined before it, not those of a comma list.
void crossJoinCommas(SelectBlock& block);

// DECODE(expr, search, result, ..., [default]) at this level becomes a CASE; NULL matches NULL
// (IS NOT DISTINCT FROM), as in Oracle.
void rewriteDecode(Seq& seq);

// At this level, every chain a || b || ... becomes NULLIF(CONCAT(a, b, ...), ''): NULL counts
// as '' and an empty result is NULL, as in Oracle.
void rewriteConcatenation(Seq& seq);

} // namespace platform::db::postgres
