#include "ExactSum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace platform::report {

namespace {
constexpr int kMaxDigits = 38;

constexpr __int128 power10(int exponent) {
    __int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

constexpr __int128 kLimit = power10(kMaxDigits);

__int128 magnitude(__int128 value) {
    return value < 0 ? -value : value;
}

struct Decimal {
    __int128 coefficient = 0;
    int exponent = 0;
};

// Digits with an optional sign, point and exponent ("-12.5", "1.25e+01"); nothing for other
// text or past 38 digits.
std::optional<Decimal> parse(const std::string& text) {
    Decimal decimal;
    std::size_t at = 0;
    const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+');
    at += negative ? 1 : 0;
    const bool minus = negative && text[0] == '-';
    bool afterPoint = false;
    int digits = 0;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        const char c = text[at];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9' || ++digits > kMaxDigits)
            return std::nullopt;
        decimal.coefficient = decimal.coefficient * 10 + (c - '0');
        decimal.exponent -= afterPoint ? 1 : 0;
    }
    if (digits == 0)
        return std::nullopt;
    if (at < text.size()) {
        int exponent = 0;
        const char* from = text.data() + at + 1;
        from += *from == '+' ? 1 : 0;
        const auto read = std::from_chars(from, text.data() + text.size(), exponent);
        if (read.ec != std::errc() || read.ptr != text.data() + text.size())
            return std::nullopt;
        decimal.exponent += exponent;
    }
    if (minus)
        decimal.coefficient = -decimal.coefficient;
    return decimal;
}

std::optional<Decimal> decimalOf(const platform::db::Variant& value) {
    using platform::db::VarType;
    switch (value.type()) {
    case VarType::Byte:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Boolean:
        return Decimal{value.toInt64(), 0};
    case VarType::String:
    case VarType::WideString:
        return parse(value.toMachineString().trimmed().toStdString());
    default: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        char text[40];
        const auto written = std::to_chars(text, text + sizeof text, number);
        return parse(std::string(text, written.ptr));
    }
    }
}
} // namespace

void ExactSum::add(const platform::db::Variant& value) {
    if (value.isNullOrEmpty())
        return;
    const std::optional<Decimal> decimal = m_binary ? std::nullopt : decimalOf(value);
    if (decimal)
        addDecimal(decimal->coefficient, decimal->exponent);
    else
        addBinary(value.toDouble());
}

void ExactSum::addDecimal(__int128 coefficient, int exponent) {
    if (coefficient == 0)
        return;
    if (m_coefficient == 0)
        m_exponent = exponent;
    const int low = std::min(m_exponent, exponent);
    const int shiftSum = m_exponent - low;
    const int shiftValue = exponent - low;
    __int128 sum = 0;
    const bool fits = shiftSum <= kMaxDigits && shiftValue <= kMaxDigits &&
                      magnitude(m_coefficient) < kLimit / power10(shiftSum) &&
                      magnitude(coefficient) < kLimit / power10(shiftValue) &&
                      !__builtin_add_overflow(m_coefficient * power10(shiftSum),
                                              coefficient * power10(shiftValue), &sum) &&
                      magnitude(sum) < kLimit;
    if (!fits) {
        addBinary(static_cast<double>(coefficient) * std::pow(10.0, exponent));
        return;
    }
    m_coefficient = sum;
    m_exponent = low;
}

void ExactSum::addBinary(double value) {
    if (!m_binary) {
        m_double = this->value();
        m_binary = true;
    }
    m_double += value;
}

double ExactSum::value() const {
    if (m_binary)
        return m_double;
    if (m_coefficient == 0)
        return 0.0;
    std::string digits;
    for (__int128 rest = magnitude(m_coefficient); rest > 0; rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    const std::string text =
        (m_coefficient < 0 ? "-" : "") + digits + 'e' + std::to_string(m_exponent);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace platform::report
