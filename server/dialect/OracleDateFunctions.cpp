#include "OracleDateFunctions.h"

#include "FunctionArguments.h"
#include "NumberFormat.h"
#include "OracleNumber.h"
#include "platform/sql/DialectError.h"
#include "platform/sql/Tokenizer.h"

#include <QDate>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace server::dialect {

namespace {

// 30/12/1899, day zero of the day-based dates.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);

enum class Unit {
    Century,
    Year,
    IsoYear,
    Quarter,
    Month,
    Week,
    IsoWeek,
    MonthWeek,
    Day,
    DayOfWeek,
    Hour,
    Minute
};

constexpr std::array kUnits = {std::pair{"CC", Unit::Century},    std::pair{"SCC", Unit::Century},
                               std::pair{"SYYYY", Unit::Year},    std::pair{"YYYY", Unit::Year},
                               std::pair{"YEAR", Unit::Year},     std::pair{"SYEAR", Unit::Year},
                               std::pair{"YYY", Unit::Year},      std::pair{"YY", Unit::Year},
                               std::pair{"Y", Unit::Year},        std::pair{"IYYY", Unit::IsoYear},
                               std::pair{"IYY", Unit::IsoYear},   std::pair{"IY", Unit::IsoYear},
                               std::pair{"I", Unit::IsoYear},     std::pair{"Q", Unit::Quarter},
                               std::pair{"MONTH", Unit::Month},   std::pair{"MON", Unit::Month},
                               std::pair{"MM", Unit::Month},      std::pair{"RM", Unit::Month},
                               std::pair{"WW", Unit::Week},       std::pair{"IW", Unit::IsoWeek},
                               std::pair{"W", Unit::MonthWeek},   std::pair{"DDD", Unit::Day},
                               std::pair{"DD", Unit::Day},        std::pair{"J", Unit::Day},
                               std::pair{"DAY", Unit::DayOfWeek}, std::pair{"DY", Unit::DayOfWeek},
                               std::pair{"D", Unit::DayOfWeek},   std::pair{"HH", Unit::Hour},
                               std::pair{"HH12", Unit::Hour},     std::pair{"HH24", Unit::Hour},
                               std::pair{"MI", Unit::Minute}};

Unit unitOf(std::string_view format) {
    std::string upper = toUpperAscii(format);
    while (!upper.empty() && upper.back() == ' ')
        upper.pop_back();
    for (const auto& [name, unit] : kUnits)
        if (upper == name)
            return unit;
    throw DialectError("ORA-01821: formato de data não reconhecido: " + std::string(format));
}

struct Moment {
    QDate date;
    int seconds = 0; // of the day
};

Moment momentOf(double days) {
    auto whole = static_cast<qint64>(std::floor(days));
    auto seconds = static_cast<int>(std::llround((days - static_cast<double>(whole)) * 86400.0));
    if (seconds >= 86400) {
        ++whole;
        seconds -= 86400;
    }
    return {kEpoch.addDays(whole), seconds};
}

double daysOf(const QDate& date, int seconds = 0) {
    return static_cast<double>(kEpoch.daysTo(date)) + seconds / 86400.0;
}

// Monday of the week that holds 4 January: the first day of an ISO year.
QDate isoYearStart(int year) {
    const QDate fourth(year, 1, 4);
    return fourth.addDays(1 - fourth.dayOfWeek());
}

// The first day of the week that starts on the weekday of anchor and holds date.
QDate weekStart(const QDate& date, const QDate& anchor) {
    return date.addDays(-((date.dayOfWeek() - anchor.dayOfWeek() + 7) % 7));
}

int isoYearOf(const QDate& date) {
    int year = 0;
    date.weekNumber(&year);
    return year;
}

// The start of the unit that holds the moment, and the start of the next one.
std::pair<double, double> bounds(const Moment& m, Unit unit) {
    const QDate d = m.date;
    switch (unit) {
    case Unit::Century: {
        const int first = (d.year() - 1) / 100 * 100 + 1;
        return {daysOf(QDate(first, 1, 1)), daysOf(QDate(first + 100, 1, 1))};
    }
    case Unit::Year:
        return {daysOf(QDate(d.year(), 1, 1)), daysOf(QDate(d.year() + 1, 1, 1))};
    case Unit::IsoYear: {
        const int year = isoYearOf(d);
        return {daysOf(isoYearStart(year)), daysOf(isoYearStart(year + 1))};
    }
    case Unit::Quarter: {
        const QDate first(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        return {daysOf(first), daysOf(first.addMonths(3))};
    }
    case Unit::Month: {
        const QDate first(d.year(), d.month(), 1);
        return {daysOf(first), daysOf(first.addMonths(1))};
    }
    case Unit::Week:
    case Unit::IsoWeek:
    case Unit::MonthWeek:
    case Unit::DayOfWeek: {
        // Brazil's territory starts the week on Sunday.
        const QDate anchor = unit == Unit::Week        ? QDate(d.year(), 1, 1)
                             : unit == Unit::IsoWeek   ? QDate(2024, 1, 1)
                             : unit == Unit::MonthWeek ? QDate(d.year(), d.month(), 1)
                                                       : QDate(2023, 12, 31);
        const double first = daysOf(weekStart(d, anchor));
        return {first, first + 7};
    }
    case Unit::Day:
        return {daysOf(d), daysOf(d) + 1};
    case Unit::Hour: {
        const double first = daysOf(d, m.seconds / 3600 * 3600);
        return {first, first + 1.0 / 24};
    }
    case Unit::Minute: {
        const double first = daysOf(d, m.seconds / 60 * 60);
        return {first, first + 1.0 / 1440};
    }
    }
    return {0, 0};
}

// Where ROUND goes up: the year on 1 July, the quarter on the 16th day of its second month, the
// month on the 16th, the century in its 51st year; the other units at their midpoint.
bool roundsUp(const Moment& m, Unit unit, double days, std::pair<double, double> range) {
    const QDate d = m.date;
    switch (unit) {
    case Unit::Century:
        return (d.year() - 1) % 100 >= 50;
    case Unit::Year:
        return d.month() >= 7;
    case Unit::IsoYear:
        return d >= QDate(isoYearOf(d), 7, 1);
    case Unit::Quarter: {
        const int inQuarter = (d.month() - 1) % 3;
        return inQuarter == 2 || (inQuarter == 1 && d.day() >= 16);
    }
    case Unit::Month:
        return d.day() >= 16;
    default:
        return (days - range.first) * 2 >= (range.second - range.first) - 1e-9;
    }
}

} // namespace

double truncateNumber(double value, int places) {
    if (value == 0 || !std::isfinite(value))
        return value;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const char* e = std::strchr(buffer, 'e');
    const int exponent = std::atoi(e + 1);
    std::string digits;
    for (const char* p = buffer; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int keep = exponent + 1 + places;
    if (keep <= 0)
        return 0;
    if (keep >= static_cast<int>(digits.size()))
        return value;
    const std::string kept = (value < 0 ? "-" : "") + digits.substr(0, static_cast<size_t>(keep)) +
                             "e" + std::to_string(exponent + 1 - keep);
    return std::strtod(kept.c_str(), nullptr);
}

namespace {

bool isFormatText(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    return !parseNumber(textArgument(value).value_or(std::string()));
}

double numberOf(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return sqlite3_value_double(value);
    const std::optional<OracleNumber> number =
        parseNumber(textArgument(value).value_or(std::string()));
    if (!number)
        throw DialectError("ORA-01722: número inválido");
    return number->toDouble();
}

void truncFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
            return sqlite3_result_null(context);
        if (argc > 1 && isFormatText(argv[1]))
            return sqlite3_result_double(
                context,
                truncateDate(numberOf(argv[0]), textArgument(argv[1]).value_or(std::string())));
        const auto places = static_cast<int>(argc > 1 ? integerArgument(argv[1]).value_or(0) : 0);
        // A whole number stays an INTEGER, any other value a REAL, as SQLite's TRUNC kept them.
        if (type == SQLITE_INTEGER && places >= 0)
            return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        if (type == SQLITE_INTEGER && places > -19) {
            std::int64_t unit = 1;
            for (int k = 0; k < -places; ++k)
                unit *= 10;
            return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]) / unit * unit);
        }
        sqlite3_result_double(context, truncateNumber(numberOf(argv[0]), places));
    });
}

void roundDateFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        for (int i = 0; i < argc; ++i)
            if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
                return sqlite3_result_null(context);
        if (isFormatText(argv[1]))
            return sqlite3_result_double(
                context,
                roundDate(numberOf(argv[0]), textArgument(argv[1]).value_or(std::string())));
        // A bound number of places: ROUND(n, places) as the registered ROUND answers it.
        const auto places = static_cast<int>(integerArgument(argv[1]).value_or(0));
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && places >= 0)
            return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        sqlite3_result_double(context, roundDecimal(numberOf(argv[0]), places));
    });
}

} // namespace

double truncateDate(double days, std::string_view format) {
    return bounds(momentOf(days), unitOf(format)).first;
}

double roundDate(double days, std::string_view format) {
    const Unit unit = unitOf(format);
    const Moment moment = momentOf(days);
    const std::pair<double, double> range = bounds(moment, unit);
    return roundsUp(moment, unit, days, range) ? range.second : range.first;
}

void registerDateFunctions(sqlite3* db) {
    registerScalar(db, "TRUNC", 1, truncFunction);
    registerScalar(db, "TRUNC", 2, truncFunction);
    registerScalar(db, std::string(kRoundDateFunction).c_str(), 2, roundDateFunction);
}

} // namespace server::dialect
