#pragma once

#include "platform/sql/SqlTree.h"

struct sqlite3;

namespace server::dialect {

// Refuses, before any translation, a statement that Oracle refuses although SQLite would run
// it, with Oracle's code and a Portuguese message (DialectError): SQLite's own clauses,
// operators and functions, SELECT without FROM, AS before a table alias, Oracle's reserved
// words as unquoted names or aliases, TRUE/FALSE, CAST to a type Oracle lacks, ORDER BY in a
// subquery of an expression, a ';' outside a PL/SQL block. DDL (CREATE, DROP, ALTER) and
// commands the translator does not know are left to it.
void checkOracleStrictness(const Seq& statement);

// Makes a connection read "text" as a name, as Oracle does, never as a string literal.
void refuseDoubleQuotedStrings(sqlite3* db);

} // namespace server::dialect
