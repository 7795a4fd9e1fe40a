#pragma once

#include "platform/sql/SqlTree.h"

namespace server::dialect {

// Oracle's implicit conversions where the statement's own text shows the types (Oracle SQL
// Language Reference, "Implicit and Explicit Data Conversion"): a text literal that is an operand
// of + - * / or compared with a number is read as a number, through TO_NUMBER and so the
// session's NLS_NUMERIC_CHARACTERS ('abc' + 1 and 'a' = 0 fail with ORA-01722, '8' > 9 is
// false). SQLite would add a text's numeric prefix and compare a text above every number.
void convertTextLiterals(Seq& level);

// DECODE's value has the type of its first result ("DECODE"): a NULL or a text first makes it a
// VARCHAR2, so that a number literal among its results is the text Oracle makes of it (TO_CHAR:
// 9.5 is '9,5' with the session's decimal comma); a number first makes a text literal among them
// a number. Results of a type only the table knows stay as they are.
void typeDecodeResults(Seq& level);

// The arms of UNION [ALL], INTERSECT and MINUS whose columns the text shows to be of different
// types (a number and a text, a date and a number) fail with ORA-01790, as in Oracle ("The
// UNION [ALL], INTERSECT, MINUS Operators"), where SQLite would mix them in one column.
void checkSetOperationTypes(const Seq& level);

} // namespace server::dialect
