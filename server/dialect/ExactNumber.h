#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::dialect {

class OracleNumber;

// A number as Oracle's NUMBER holds it: 20 base-100 digits (38 to 40 decimal digits, by where
// the decimal point falls), magnitudes from 1E-130 to under 1E126. Each operation is exact and
// then rounds once, half away from zero, to that precision: 1/3 is .333… (40 digits) and
// 1/3*3 is .999… (40 digits). A double reads as its shortest decimal (0.1 is 0.1).
class ExactNumber {
public:
    ExactNumber() = default; // zero
    static ExactNumber ofInteger(std::int64_t value);
    // Nothing for infinities and NaN; magnitudes past NUMBER's range are checked by toPrecision.
    static std::optional<ExactNumber> ofDouble(double value);
    // (high × 2^64 + low) × 10^exponent, negated when negative.
    static ExactNumber ofScaled(bool negative, std::uint64_t high, std::uint64_t low, int exponent);
    // [-]digits[.digits][E[+-]digits] exactly (up to 200 digits); nothing for another text.
    static std::optional<ExactNumber> ofText(std::string_view text);

    // Rounded to NUMBER's precision; ORA-01426 past its range, 0 under it.
    ExactNumber plus(const ExactNumber& other) const;
    ExactNumber minus(const ExactNumber& other) const;
    ExactNumber times(const ExactNumber& other) const;
    // ORA-01476 for a zero divisor.
    ExactNumber dividedBy(const ExactNumber& other) const;
    // Oracle's MOD: this - other * TRUNC(this / other), this itself when other is 0.
    ExactNumber modulo(const ExactNumber& other) const;
    // Half away from zero to places decimals (negative: tens, hundreds, …).
    ExactNumber rounded(int places) const;
    ExactNumber truncated(int places) const;
    ExactNumber negated() const;
    // The exact sum without rounding (a SUM's running total, so that its rows' order does not
    // matter), rounded only when the digits of both no longer fit 200 digits.
    ExactNumber exactPlus(const ExactNumber& other) const;
    // Rounds to NUMBER's precision and checks its range (ORA-01426).
    ExactNumber toPrecision() const;

    int compare(const ExactNumber& other) const;
    bool isZero() const { return m_magnitude.size == 0; }
    bool isNegative() const { return m_negative; }
    // The nearest double.
    double toDouble() const;
    // Whether the nearest double's shortest decimal is this value, so that the double carries
    // it whole.
    bool isDouble() const;
    std::optional<std::int64_t> toInteger() const;
    OracleNumber toOracleNumber() const;
    // Oracle's plain text: 7, -2.5, .25.
    std::string text() const;

    // As a value between the adapter's functions: a blob no stored value starts with, the
    // same bytes for the same value (DecimalValue's for up to 38 digits, read back by it).
    std::string encoded() const;
    static std::optional<ExactNumber> decoded(const void* bytes, int size);

    // Digits of 10^9, lowest first: room for a product or a divided dividend of two numbers.
    struct Magnitude {
        static constexpr int kLimbs = 24;
        int size = 0;
        std::array<std::uint32_t, kLimbs> limbs{};
    };

private:
    ExactNumber(bool negative, int exponent, const Magnitude& magnitude)
        : m_negative(negative), m_exponent(exponent), m_magnitude(magnitude) {}

    std::string digits() const;
    int digitCount() const;
    void normalise();
    void roundOff(int count, bool toNearest);

    bool m_negative = false;
    int m_exponent = 0;
    Magnitude m_magnitude;
};

} // namespace server::dialect
