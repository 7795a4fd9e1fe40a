/*
 * Converts between day numbers and ODBC timestamps, whose fraction field counts nanoseconds.
 */
#include "OdbcTimestamp.h"

#include "Variant.h"

namespace platform::db {

namespace {
constexpr double kMsPerDay = 86400000.0;
constexpr SQLUINTEGER kNsPerMs = 1000000;
const qint64 kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
} // namespace

SQL_TIMESTAMP_STRUCT timestampFromDays(double days) {
    const QDateTime moment = dateTimeFromDays(days);
    const QDate date = moment.date();
    const QTime time = moment.time();
    return {
        static_cast<SQLSMALLINT>(date.year()),           static_cast<SQLUSMALLINT>(date.month()),
        static_cast<SQLUSMALLINT>(date.day()),           static_cast<SQLUSMALLINT>(time.hour()),
        static_cast<SQLUSMALLINT>(time.minute()),        static_cast<SQLUSMALLINT>(time.second()),
        static_cast<SQLUINTEGER>(time.msec()) * kNsPerMs};
}

// 1900-01-01 06:00 is day 2 plus 21600000 ms, so 2.25. The time is added before the epoch as well:
// 1899-12-29 06:00 gives -1 + 0.25 = -0.75. Anything below a millisecond is dropped.
double daysFromTimestamp(const SQL_TIMESTAMP_STRUCT& t) {
    const qint64 day = QDate(t.year, t.month, t.day).toJulianDay() - kEpochJulianDay;
    const qint64 ms = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.fraction / kNsPerMs;
    return static_cast<double>(day) + static_cast<double>(ms) / kMsPerDay;
}

} // namespace platform::db
