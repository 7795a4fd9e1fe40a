#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Rewrites names throughout a statement: server routines become quoted calls of their
// registered functions, the SYSDATE and USER pseudo-columns calls of theirs, Oracle spellings
// SQLite lacks (NVL, MINUS, ...) their equivalents, and the empty text '' NULL, as in Oracle.
// Throws DialectError on names of constructs the adapter does not translate (ROWNUM, ...).
void rewriteNames(Seq& seq);

// The call of a registered routine: "UPPER.NAME"(arguments).
Seq routineCall(const std::string& upperQualifiedName, Seq arguments);

} // namespace server::dialect
