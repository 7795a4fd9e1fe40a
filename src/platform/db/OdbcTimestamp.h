#pragma once

#include <sql.h>
#include <sqlext.h>

namespace platform::db {

// Day-based date-times (days since 1899-12-30 plus the fraction of the day) as ODBC timestamps,
// to the millisecond.
SQL_TIMESTAMP_STRUCT timestampFromDays(double days);
double daysFromTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp);

} // namespace platform::db
