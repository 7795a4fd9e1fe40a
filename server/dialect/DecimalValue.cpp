#include "DecimalValue.h"

#include "ExactNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace server::dialect {

namespace {
constexpr int kMaxDigits = 38;

constexpr std::array<__int128, kMaxDigits + 1> kPowers10 = [] {
    std::array<__int128, kMaxDigits + 1> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

const __int128 kLimit = kPowers10[kMaxDigits];

// The largest magnitude that stays under 38 digits once shifted by the index.
constexpr std::array<__int128, kMaxDigits + 1> kShiftLimits = [] {
    std::array<__int128, kMaxDigits + 1> limits{};
    for (int shift = 0; shift <= kMaxDigits; ++shift)
        limits[static_cast<size_t>(shift)] =
            kPowers10[kMaxDigits] / kPowers10[static_cast<size_t>(shift)];
    return limits;
}();

// Powers of ten that doubles hold exactly.
constexpr double kExactPowers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr double kExactIntegers = 9007199254740992.0; // 2^53

// Operands with this many decimals at most are read without the text detour.
constexpr int kFewDecimals = 4;

__int128 magnitude(__int128 value) {
    return value < 0 ? -value : value;
}

// coefficient × 10^shift, or nothing past 38 digits.
std::optional<__int128> shifted(__int128 coefficient, int shift) {
    if (shift > kMaxDigits)
        return coefficient == 0 ? std::optional<__int128>(0) : std::nullopt;
    if (magnitude(coefficient) >= kShiftLimits[static_cast<size_t>(shift)])
        return std::nullopt;
    return coefficient * kPowers10[static_cast<size_t>(shift)];
}

// The decimal n / 10^k with |n| under 10^15 that reads as the value, for the fewest k. Decimals
// of up to 15 significant digits read back as distinct doubles, so this is the value of the
// shortest text that reads as the value, the one the text detour finds.
std::optional<std::pair<std::int64_t, int>> fewDecimals(double value) {
    for (int decimals = 0; decimals <= kFewDecimals; ++decimals) {
        const double scaled = value * kExactPowers10[decimals];
        if (!(std::fabs(scaled) < 1e15)) // NaN and infinities too
            return std::nullopt;
        const double whole = std::nearbyint(scaled);
        if (whole / kExactPowers10[decimals] == value)
            return std::pair(static_cast<std::int64_t>(whole), -decimals);
    }
    return std::nullopt;
}

// The digits of a magnitude: the 128-bit number in two 64-bit pieces of up to 19 digits each.
char* writeDigits(char* at, char* end, unsigned __int128 value) {
    constexpr std::uint64_t k19Digits = 10'000'000'000'000'000'000ULL;
    if (value <= UINT64_MAX)
        return std::to_chars(at, end, static_cast<std::uint64_t>(value)).ptr;
    at = writeDigits(at, end, value / k19Digits);
    char low[20];
    const char* lowEnd =
        std::to_chars(low, low + sizeof low, static_cast<std::uint64_t>(value % k19Digits)).ptr;
    const auto length = lowEnd - low;
    for (auto pad = length; pad < 19; ++pad)
        *at++ = '0';
    for (const char* digit = low; digit < lowEnd; ++digit)
        *at++ = *digit;
    return at;
}
} // namespace

std::optional<DecimalValue> DecimalValue::of(double value) {
    if (const auto few = fewDecimals(value)) {
        auto [coefficient, exponent] = *few;
        while (coefficient != 0 && coefficient % 10 == 0) {
            coefficient /= 10;
            ++exponent;
        }
        return DecimalValue(coefficient, exponent);
    }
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
    // Both factors exact: one multiplication or division rounds once, to the nearest double.
    if (magnitude(m_coefficient) <= static_cast<__int128>(kExactIntegers) &&
        std::abs(m_exponent) <= kMaxExactPower) {
        const double coefficient = static_cast<double>(m_coefficient);
        return m_exponent < 0 ? coefficient / kExactPowers10[-m_exponent]
                              : coefficient * kExactPowers10[m_exponent];
    }
    char text[64];
    char* end = text + sizeof text;
    char* at = text;
    if (m_coefficient < 0)
        *at++ = '-';
    at = writeDigits(at, end, static_cast<unsigned __int128>(magnitude(m_coefficient)));
    *at++ = 'e';
    at = std::to_chars(at, end, m_exponent).ptr;
    double value = 0;
    std::from_chars(text, at, value);
    return value;
}

namespace {

DecimalValue normalised(__int128 coefficient, int exponent) {
    if (coefficient == 0)
        return DecimalValue::ofScaled(0, 0);
    while (coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    return DecimalValue::ofScaled(coefficient, exponent);
}

constexpr char kScaledMagic[4] = {'\x7f', 'N', 'U', 'S'};

} // namespace

bool DecimalValue::isDouble() const {
    const DecimalValue value = normalised(m_coefficient, m_exponent);
    const __int128 digits = magnitude(value.m_coefficient);
    // Decimals of up to 15 digits read back as distinct doubles; no shortest decimal has more
    // than 17.
    if (digits < kPowers10[15])
        return true;
    if (digits >= kPowers10[17])
        return false;
    const auto back = DecimalValue::of(value.toDouble());
    return back &&
           normalised(back->m_coefficient, back->m_exponent).m_coefficient == value.m_coefficient &&
           normalised(back->m_coefficient, back->m_exponent).m_exponent == value.m_exponent;
}

std::optional<DecimalValue> DecimalValue::rounded(int places) const {
    const int drop = -places - m_exponent;
    if (drop <= 0)
        return *this;
    if (drop > kMaxDigits)
        return DecimalValue(0, 0);
    const __int128 power = kPowers10[static_cast<size_t>(drop)];
    __int128 kept = m_coefficient / power;
    const __int128 rest = magnitude(m_coefficient % power);
    if (rest >= power - rest)
        kept += m_coefficient < 0 ? -1 : 1;
    return DecimalValue(kept, m_exponent + drop);
}

ExactNumber DecimalValue::exact() const {
    const auto digits = static_cast<unsigned __int128>(magnitude(m_coefficient));
    return ExactNumber::ofScaled(m_coefficient < 0, static_cast<std::uint64_t>(digits >> 64),
                                 static_cast<std::uint64_t>(digits), m_exponent);
}

void DecimalValue::encode(char (&bytes)[kEncodedSize]) const {
    const DecimalValue value = normalised(m_coefficient, m_exponent);
    std::memcpy(bytes, kScaledMagic, sizeof kScaledMagic);
    std::memcpy(bytes + sizeof kScaledMagic, &value.m_coefficient, sizeof value.m_coefficient);
    std::memcpy(bytes + sizeof kScaledMagic + sizeof value.m_coefficient, &value.m_exponent,
                sizeof value.m_exponent);
}

std::string DecimalValue::encoded() const {
    char bytes[kEncodedSize];
    encode(bytes);
    return std::string(bytes, sizeof bytes);
}

bool DecimalValue::inRange() const {
    int digits = 1;
    while (digits < kMaxDigits &&
           magnitude(m_coefficient) >= kPowers10[static_cast<size_t>(digits)])
        ++digits;
    return m_coefficient == 0 || m_exponent + digits - 1 <= 125;
}

std::optional<DecimalValue> DecimalValue::decoded(const void* bytes, int size) {
    constexpr int kSize = sizeof kScaledMagic + sizeof(__int128) + sizeof(int);
    if (bytes == nullptr || size != kSize ||
        std::memcmp(bytes, kScaledMagic, sizeof kScaledMagic) != 0)
        return std::nullopt;
    const auto* at = static_cast<const char*>(bytes) + sizeof kScaledMagic;
    DecimalValue value(0, 0);
    std::memcpy(&value.m_coefficient, at, sizeof value.m_coefficient);
    std::memcpy(&value.m_exponent, at + sizeof value.m_coefficient, sizeof value.m_exponent);
    return value;
}

namespace {

// n / 10^k when n has up to 15 digits, so that the double's shortest decimal is n / 10^k.
std::optional<double> shortQuotient(__int128 n, int k) {
    if (magnitude(n) >= kPowers10[15])
        return std::nullopt;
    return static_cast<double>(n) / kExactPowers10[k];
}

} // namespace

std::optional<double> shortDecimalSum(double a, double b) {
    const auto x = fewDecimals(a);
    const auto y = fewDecimals(b);
    if (!x || !y)
        return std::nullopt;
    const int decimals = -std::min(x->second, y->second);
    return shortQuotient(x->first * kPowers10[static_cast<size_t>(decimals + x->second)] +
                             y->first * kPowers10[static_cast<size_t>(decimals + y->second)],
                         decimals);
}

std::optional<double> shortDecimalProduct(double a, double b) {
    const auto x = fewDecimals(a);
    const auto y = fewDecimals(b);
    if (!x || !y)
        return std::nullopt;
    return shortQuotient(static_cast<__int128>(x->first) * y->first, -(x->second + y->second));
}

std::optional<std::int64_t> wholeNumber(double value) {
    if (std::trunc(value) != value || value < -9223372036854775808.0 ||
        value >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

double exactPowerOf10(int n) {
    return kExactPowers10[n];
}

} // namespace server::dialect
