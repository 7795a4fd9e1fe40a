#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

namespace platform::db {

// The tags a value may carry; the IN-list staging and the lookups decide by them.
enum class VarType {
    Empty,
    Null,
    Byte,
    Int16,
    Int32,
    Int64,
    Single,
    Double,
    Currency,
    DateTime,
    String,
    WideString,
    Boolean,
    Blob
};

// Day-based date-time: whole days since 1899-12-30 plus the fraction of the day.
double daysFromDateTime(const QDateTime& dateTime);
QDateTime dateTimeFromDays(double days);
// The day-based value as text in a QDateTime format, read as a wall clock: no time-zone lookup
// (a local-time QDateTime asks the system for its zone on every value).
QString formatDays(double days, const QString& format);
double today();
double now();

class Variant {
public:
    Variant() = default;
    Variant(int value) : m_type(VarType::Int32), m_data(std::int64_t{value}) {}
    Variant(std::int64_t value) : m_type(VarType::Int64), m_data(value) {}
    Variant(double value) : m_type(VarType::Double), m_data(value) {}
    Variant(bool value) : m_type(VarType::Boolean), m_data(value) {}
    Variant(const QString& value) : m_type(VarType::String), m_data(value) {}
    Variant(const char* value) : Variant(QString::fromUtf8(value)) {}
    Variant(const QByteArray& blob) : m_type(VarType::Blob), m_data(blob) {}

    static Variant null();
    static Variant byte(std::uint8_t value);
    static Variant int16(std::int16_t value);
    static Variant single(float value);
    static Variant currency(double value);
    static Variant dateTime(double days);
    static Variant wideString(const QString& value);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    // Empty and null both mean "no value" to the windows.
    bool isNullOrEmpty() const { return isEmpty() || isNull(); }
    bool isNumeric() const;

    std::int64_t toInt64() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    double toDouble() const;
    double toDateTime() const { return toDouble(); }
    bool toBool() const;
    QByteArray toBlob() const;
    // Text form in the module's formats: dd/mm/yyyy dates, regional decimal separator.
    QString toString() const;
    // Text form for machines: dot decimals, ISO-free plain digits.
    QString toMachineString() const;

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    Variant(VarType type,
            std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray> data)
        : m_type(type), m_data(std::move(data)) {}

    VarType m_type = VarType::Empty;
    std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray> m_data;
};

} // namespace platform::db
