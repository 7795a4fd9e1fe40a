#pragma once

#include <cstdint>
#include <string>

namespace server::dialect {

// A number held as decimal digits, so that rounding and printing work on the decimal value
// as Oracle's NUMBER does (2.675 rounds to 2.68, not to the binary neighbour's 2.67).
class OracleNumber {
public:
    // A double as its shortest decimal (0.1 is 0.1).
    static OracleNumber fromDouble(double value);
    // digits (leading and trailing zeros allowed) with point of them before the decimal point.
    static OracleNumber fromDigits(bool negative, std::string digits, int point);
    static OracleNumber fromInteger(std::int64_t value);

    // Rounds half away from zero to places decimals (negative: tens, hundreds, ...).
    OracleNumber rounded(int places) const;
    double toDouble() const;
    bool isZero() const { return m_digits == "0"; }
    bool isNegative() const { return m_negative && !isZero(); }
    // Oracle's plain text: 7, -2.5, .25 (no leading zero).
    std::string text() const;
    // Digits before the decimal point, "" for a number below one.
    std::string integerDigits() const;
    // The first count digits after the decimal point, padded with zeros.
    std::string fractionDigits(int count) const;

private:
    void normalise();

    bool m_negative = false;
    std::string m_digits = "0"; // significant digits, no leading or trailing zeros
    int m_point = 1;            // digits before the decimal point (may be <= 0 or > size)
};

// ROUND(value, places) on the decimal value, as fromDouble(value).rounded(places) but without
// the decimal digits when the value is not near a tie (the common case, per row of a query).
double roundDecimal(double value, int places);

// Appends Oracle's plain text of a number (see OracleNumber::text).
void appendNumberText(std::string& out, double value);
void appendNumberText(std::string& out, std::int64_t value);

} // namespace server::dialect
