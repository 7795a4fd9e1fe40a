#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Refuses, with the error Oracle gives, the forms SQLite reads but Oracle does not: IN (),
// INDEXED BY and NOT INDEXED, FROM (VALUES ...), COLLATE, ON CONFLICT, RETURNING without INTO,
// unary + on a text that is no number, an ESCAPE of other than one character and NTILE of a
// number below one; GROUP BY a number (a column position in SQLite, a constant in Oracle) is
// refused as not emulated. DDL is not checked.
void refuseSqliteOnlyForms(const Seq& statement);

} // namespace server::dialect
