#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server::dialect {

class ExactNumber;

// A number as its shortest decimal text reads, held exactly as coefficient × 10^exponent with
// up to 38 digits, as Oracle's NUMBER holds it: 0.1 + 0.2 is 0.3. A double written from a
// decimal (a literal, a value typed or stored as 12.5) reads back as that decimal.
class DecimalValue {
public:
    // Nothing for infinities and NaN.
    static std::optional<DecimalValue> of(double value);
    static DecimalValue ofInteger(long long value) { return DecimalValue(value, 0); }

    // Nothing when the exact result needs more than 38 digits.
    std::optional<DecimalValue> plus(const DecimalValue& other) const;
    std::optional<DecimalValue> times(const DecimalValue& other) const;
    DecimalValue negated() const { return DecimalValue(-m_coefficient, m_exponent); }

    // Half away from zero to places decimals (negative: tens, hundreds, …).
    std::optional<DecimalValue> rounded(int places) const;

    // The double nearest to the exact value.
    double toDouble() const;
    // Whether that double's shortest decimal is the exact value.
    bool isDouble() const;
    ExactNumber exact() const;

    // As a value between the adapter's functions (see ExactNumber::encoded): the same bytes
    // for the same value, whatever its trailing zeros.
    static constexpr int kEncodedSize = 24;
    void encode(char (&bytes)[kEncodedSize]) const;
    std::string encoded() const;
    static std::optional<DecimalValue> decoded(const void* bytes, int size);
    // Whether NUMBER holds the magnitude: under 1E126 (a smaller one rounds to 0).
    bool inRange() const;

private:
// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
    DecimalValue(__int128 coefficient, int exponent)
        : m_coefficient(coefficient), m_exponent(exponent) {}

public:
    // Up to 38 digits: coefficient × 10^exponent.
    static DecimalValue ofScaled(__int128 coefficient, int exponent) {
        return DecimalValue(coefficient, exponent);
    }
    __int128 coefficient() const {
        return m_coefficient;
    }
    int exponent() const {
        return m_exponent;
    }

private:
    __int128 m_coefficient = 0;
#pragma GCC diagnostic pop
    int m_exponent = 0;
};

// Arithmetic of two doubles as the decimals they read as, when a short path finds the exact
// result and a double holds it whole (its shortest decimal is the result); nothing otherwise.
std::optional<double> shortDecimalSum(double a, double b);
std::optional<double> shortDecimalProduct(double a, double b);

// The value as a 64-bit whole number, when it is one.
std::optional<std::int64_t> wholeNumber(double value);

// 10^n for 0 <= n <= 22, the powers of ten a double holds exactly.
double exactPowerOf10(int n);

} // namespace server::dialect
