#include "OracleNumber.h"

#include "DecimalValue.h"

#include <charconv>
#include <cmath>

namespace server::dialect {

OracleNumber OracleNumber::fromDouble(double value) {
    OracleNumber number;
    if (value == 0 || !std::isfinite(value))
        return number;
    char buffer[64];
    // d.ddde+XX, as few digits as read back as the value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t exponentAt = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + exponentAt + (text[exponentAt + 1] == '+' ? 2 : 1),
                    text.data() + text.size(), exponent);
    number.m_negative = value < 0;
    number.m_digits = text.substr(0, 1) + (exponentAt > 1 ? text.substr(2, exponentAt - 2) : "");
    number.m_point = exponent + 1;
    number.normalise();
    return number;
}

OracleNumber OracleNumber::fromDigits(bool negative, std::string digits, int point) {
    OracleNumber number;
    number.m_negative = negative;
    number.m_digits = std::move(digits);
    number.m_point = point;
    number.normalise();
    return number;
}

OracleNumber OracleNumber::fromInteger(std::int64_t value) {
    OracleNumber number;
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    number.m_negative = value < 0;
    number.m_digits = std::to_string(magnitude);
    number.m_point = static_cast<int>(number.m_digits.size());
    number.normalise();
    return number;
}

void OracleNumber::normalise() {
    const size_t first = m_digits.find_first_not_of('0');
    if (first == std::string::npos) {
        *this = OracleNumber();
        return;
    }
    m_digits.erase(0, first);
    m_point -= static_cast<int>(first);
    m_digits.erase(m_digits.find_last_not_of('0') + 1);
}

OracleNumber OracleNumber::rounded(int places) const {
    const long long keep = static_cast<long long>(m_point) + places;
    if (keep >= static_cast<long long>(m_digits.size()))
        return *this;
    OracleNumber number;
    if (keep < 0)
        return number;
    number.m_negative = m_negative;
    number.m_point = m_point;
    number.m_digits = m_digits.substr(0, static_cast<size_t>(keep));
    if (m_digits[static_cast<size_t>(keep)] >= '5') {
        size_t i = number.m_digits.size();
        while (i > 0 && number.m_digits[i - 1] == '9')
            number.m_digits[--i] = '0';
        if (i == 0) {
            number.m_digits.insert(number.m_digits.begin(), '1');
            ++number.m_point;
        } else {
            ++number.m_digits[i - 1];
        }
    }
    number.normalise();
    return number;
}

double OracleNumber::toDouble() const {
    const std::string text =
        m_digits + "e" + std::to_string(m_point - static_cast<int>(m_digits.size()));
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return m_negative ? -value : value;
}

std::string OracleNumber::integerDigits() const {
    if (m_point <= 0)
        return {};
    const auto point = static_cast<size_t>(m_point);
    if (point >= m_digits.size())
        return m_digits + std::string(point - m_digits.size(), '0');
    return m_digits.substr(0, point);
}

std::string OracleNumber::fractionDigits(int count) const {
    std::string fraction;
    for (int i = 0; i < count; ++i) {
        const int index = m_point + i;
        fraction += index >= 0 && index < static_cast<int>(m_digits.size())
                        ? m_digits[static_cast<size_t>(index)]
                        : '0';
    }
    return fraction;
}

double roundDecimal(double value, int places) {
    constexpr int kExactPowers = 22; // 10^22 is the largest power of ten a double holds exactly
    if (!std::isfinite(value) || places > kExactPowers || places < -kExactPowers)
        return OracleNumber::fromDouble(value).rounded(places).toDouble();
    const double power = exactPowerOf10(std::abs(places));
    const double scaled = places >= 0 ? value * power : value / power;
    const double magnitude = std::fabs(scaled);
    if (magnitude >= 4503599627370496.0) // 2^52: no fraction left to round
        return value;
    const double fraction = magnitude - std::floor(magnitude);
    if (std::fabs(fraction - 0.5) <= std::max(1e-9, magnitude * 1e-14))
        return OracleNumber::fromDouble(value).rounded(places).toDouble();
    const double rounded = std::round(scaled);
    return places >= 0 ? rounded / power : rounded * power;
}

void appendNumberText(std::string& out, std::int64_t value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendNumberText(std::string& out, double value) {
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        appendNumberText(out, static_cast<std::int64_t>(value));
    else
        out += OracleNumber::fromDouble(value).text();
}

std::string OracleNumber::text() const {
    if (isZero())
        return "0";
    std::string text = isNegative() ? "-" : "";
    text += integerDigits();
    const int decimals = static_cast<int>(m_digits.size()) - m_point;
    if (decimals > 0) {
        text.push_back('.');
        text += fractionDigits(decimals);
    }
    return text;
}

} // namespace server::dialect
