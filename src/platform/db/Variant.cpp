#include "Variant.h"

#include "DateFormat.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace platform::db {

namespace {
// 30/12/1899, day zero of the day-based dates; a constant, ready before any load-time code.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double daysFromDateTime(const QDateTime& dateTime) {
    const double days = static_cast<double>(kEpoch.daysTo(dateTime.date()));
    return days + dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
}

namespace {
// The calendar day and the time of day of a day-based value.
std::pair<QDate, QTime> dayAndTime(double days) {
    const double whole = std::floor(days);
    auto ms = static_cast<qint64>(std::llround((days - whole) * kMsPerDay));
    QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        date = date.addDays(1);
        ms = 0;
    }
    return {date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}
} // namespace

QDateTime dateTimeFromDays(double days) {
    const auto [date, time] = dayAndTime(days);
    return QDateTime(date, time);
}

QString formatDays(double days, const QString& format) {
    const auto [date, time] = dayAndTime(days);
    return QDateTime(date, time, Qt::UTC).toString(format);
}

double today() {
    return static_cast<double>(kEpoch.daysTo(QDate::currentDate()));
}

double now() {
    return daysFromDateTime(QDateTime::currentDateTime());
}

Variant Variant::null() {
    return {VarType::Null, std::monostate{}};
}
Variant Variant::byte(std::uint8_t value) {
    return {VarType::Byte, std::int64_t{value}};
}
Variant Variant::int16(std::int16_t value) {
    return {VarType::Int16, std::int64_t{value}};
}
Variant Variant::single(float value) {
    return {VarType::Single, double{value}};
}
Variant Variant::currency(double value) {
    return {VarType::Currency, value};
}
Variant Variant::dateTime(double days) {
    return {VarType::DateTime, days};
}
Variant Variant::wideString(const QString& value) {
    return {VarType::WideString, value};
}

bool Variant::isNumeric() const {
    switch (m_type) {
    case VarType::Byte:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

std::int64_t Variant::toInt64() const {
    if (const auto* i = std::get_if<std::int64_t>(&m_data))
        return *i;
    if (const auto* d = std::get_if<double>(&m_data))
        return std::llround(*d);
    if (const auto* b = std::get_if<bool>(&m_data))
        return *b ? 1 : 0;
    if (const auto* s = std::get_if<QString>(&m_data)) {
        bool ok = false;
        const qlonglong v = s->trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    return 0;
}

double Variant::toDouble() const {
    if (const auto* d = std::get_if<double>(&m_data))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&m_data))
        return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&m_data))
        return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<QString>(&m_data)) {
        bool ok = false;
        double v = QLocale().toDouble(s->trimmed(), &ok);
        if (!ok)
            v = QLocale::c().toDouble(s->trimmed(), &ok);
        return ok ? v : 0.0;
    }
    return 0.0;
}

bool Variant::toBool() const {
    if (const auto* b = std::get_if<bool>(&m_data))
        return *b;
    return toDouble() != 0.0;
}

QByteArray Variant::toBlob() const {
    if (const auto* b = std::get_if<QByteArray>(&m_data))
        return *b;
    if (const auto* s = std::get_if<QString>(&m_data))
        return s->toUtf8();
    return {};
}

QString Variant::toString() const {
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::Boolean:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::DateTime: {
        const double days = std::get<double>(m_data);
        if (dayAndTime(days).second.msecsSinceStartOfDay() == 0)
            return formatDays(days, dateFormat());
        return formatDays(days, dateFormat() + QStringLiteral(" hh:mm:ss"));
    }
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return QLocale()
            .toString(std::get<double>(m_data), 'g', 15)
            .remove(QLocale().groupSeparator());
    case VarType::String:
    case VarType::WideString:
        return std::get<QString>(m_data);
    case VarType::Blob:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    default:
        return QString::number(std::get<std::int64_t>(m_data));
    }
}

QString Variant::toMachineString() const {
    if (const auto* d = std::get_if<double>(&m_data))
        return QString::number(*d, 'g', 17);
    return toString();
}

bool Variant::operator==(const Variant& other) const {
    if (isNullOrEmpty() || other.isNullOrEmpty())
        return m_type == other.m_type;
    if (isNumeric() && other.isNumeric())
        return toDouble() == other.toDouble();
    return m_type == other.m_type && m_data == other.m_data;
}

} // namespace platform::db
