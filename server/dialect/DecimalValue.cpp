#include "DecimalValue.h"

#include <charconv>
#include <cmath>
#include <string>

// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace server::dialect {

namespace {
constexpr int kMaxDigits = 38;

constexpr __int128 power10(int exponent) {
    __int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

const __int128 kLimit = power10(kMaxDigits);

__int128 magnitude(__int128 value) {
    return value < 0 ? -value : value;
}

// coefficient × 10^shift, or nothing past 38 digits.
std::optional<__int128> shifted(__int128 coefficient, int shift) {
    if (shift > kMaxDigits)
        return coefficient == 0 ? std::optional<__int128>(0) : std::nullopt;
    const __int128 factor = power10(shift);
    if (magnitude(coefficient) >= kLimit / factor)
        return std::nullopt;
    return coefficient * factor;
}

// Integers of up to 2^53 add and multiply exactly as doubles: no decimal detour.
bool smallInteger(double value) {
    return std::fabs(value) <= 9007199254740992.0 && std::nearbyint(value) == value;
}
} // namespace

std::optional<DecimalValue> DecimalValue::of(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    char text[40];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    __int128 coefficient = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at == '.') {
            afterPoint = true;
            continue;
        }
        coefficient = coefficient * 10 + (*at - '0');
        fractionDigits += afterPoint ? 1 : 0;
    }
    int exponent = 0;
    if (at < written.ptr)
        std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent);
    return DecimalValue(negative ? -coefficient : coefficient, exponent - fractionDigits);
}

std::optional<DecimalValue> DecimalValue::plus(const DecimalValue& other) const {
    const DecimalValue& high = m_exponent >= other.m_exponent ? *this : other;
    const DecimalValue& low = m_exponent >= other.m_exponent ? other : *this;
    const auto aligned = shifted(high.m_coefficient, high.m_exponent - low.m_exponent);
    if (!aligned)
        return std::nullopt;
    __int128 sum = 0;
    if (__builtin_add_overflow(*aligned, low.m_coefficient, &sum) || magnitude(sum) >= kLimit)
        return std::nullopt;
    return DecimalValue(sum, low.m_exponent);
}

std::optional<DecimalValue> DecimalValue::times(const DecimalValue& other) const {
    __int128 product = 0;
    if (__builtin_mul_overflow(m_coefficient, other.m_coefficient, &product) ||
        magnitude(product) >= kLimit)
        return std::nullopt;
    return DecimalValue(product, m_exponent + other.m_exponent);
}

double DecimalValue::toDouble() const {
    if (m_coefficient == 0)
        return 0.0;
    char digits[48];
    char* end = digits + sizeof digits;
    char* at = end;
    for (__int128 rest = magnitude(m_coefficient); rest > 0; rest /= 10)
        *--at = static_cast<char>('0' + static_cast<int>(rest % 10));
    std::string text = m_coefficient < 0 ? "-" : "";
    text.append(at, end);
    text += 'e' + std::to_string(m_exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double decimalSum(double a, double b) {
    if (smallInteger(a) && smallInteger(b))
        return a + b;
    const auto x = DecimalValue::of(a);
    const auto y = DecimalValue::of(b);
    const auto sum = x && y ? x->plus(*y) : std::nullopt;
    return sum ? sum->toDouble() : a + b;
}

double decimalProduct(double a, double b) {
    if (smallInteger(a) && smallInteger(b) && std::fabs(a * b) <= 9007199254740992.0)
        return a * b;
    const auto x = DecimalValue::of(a);
    const auto y = DecimalValue::of(b);
    const auto product = x && y ? x->times(*y) : std::nullopt;
    return product ? product->toDouble() : a * b;
}

} // namespace server::dialect
