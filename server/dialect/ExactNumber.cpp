#include "ExactNumber.h"

#include "DecimalValue.h"
#include "OracleNumber.h"
#include "platform/sql/DialectError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

// The divisions of a 128-bit remainder need the GCC and Clang extension.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace server::dialect {

namespace {

using Magnitude = ExactNumber::Magnitude;
constexpr int kLimbs = Magnitude::kLimbs;
constexpr std::uint32_t kBase = 1'000'000'000;
constexpr std::uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
constexpr double kExactPowers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExponent = 125;  // NUMBER holds magnitudes under 1E126
constexpr int kMinExponent = -130; // and rounds those under 1E-130 to 0
constexpr int kQuotientDigits = 42;

[[noreturn]] void overflow() {
    throw DialectError("ORA-01426: estouro numérico");
}

[[noreturn]] void tooWide() {
    unsupported("número com mais de 200 dígitos");
}

Magnitude ofUnsigned(unsigned __int128 value) {
    Magnitude m;
    while (value != 0) {
        m.limbs[static_cast<size_t>(m.size++)] = static_cast<std::uint32_t>(value % kBase);
        value /= kBase;
    }
    return m;
}

int digitsOf(std::uint32_t limb) {
    int digits = 1;
    while (digits < 10 && limb >= kPowers[digits])
        ++digits;
    return digits;
}

int compareMagnitudes(const Magnitude& a, const Magnitude& b) {
    if (a.size != b.size)
        return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        const auto x = a.limbs[static_cast<size_t>(i)];
        const auto y = b.limbs[static_cast<size_t>(i)];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void trim(Magnitude& m) {
    while (m.size > 0 && m.limbs[static_cast<size_t>(m.size - 1)] == 0)
        --m.size;
}

Magnitude added(const Magnitude& a, const Magnitude& b) {
    Magnitude sum;
    std::uint32_t carry = 0;
    const int size = std::max(a.size, b.size);
    for (int i = 0; i < size; ++i) {
        const auto at = static_cast<size_t>(i);
        std::uint32_t limb =
            carry + (i < a.size ? a.limbs[at] : 0) + (i < b.size ? b.limbs[at] : 0);
        carry = limb >= kBase ? 1 : 0;
        sum.limbs[at] = limb - carry * kBase;
    }
    sum.size = size;
    if (carry != 0) {
        if (size == kLimbs)
            tooWide();
        sum.limbs[static_cast<size_t>(sum.size++)] = carry;
    }
    return sum;
}

// a - b for a >= b.
Magnitude subtracted(const Magnitude& a, const Magnitude& b) {
    Magnitude difference;
    std::int64_t borrow = 0;
    for (int i = 0; i < a.size; ++i) {
        const auto at = static_cast<size_t>(i);
        std::int64_t limb = static_cast<std::int64_t>(a.limbs[at]) - borrow -
                            (i < b.size ? static_cast<std::int64_t>(b.limbs[at]) : 0);
        borrow = limb < 0 ? 1 : 0;
        difference.limbs[at] = static_cast<std::uint32_t>(limb + borrow * kBase);
    }
    difference.size = a.size;
    trim(difference);
    return difference;
}

Magnitude multiplied(const Magnitude& a, const Magnitude& b) {
    if (a.size == 0 || b.size == 0)
        return {};
    if (a.size + b.size > kLimbs)
        tooWide();
    std::array<std::uint64_t, kLimbs + 1> wide{};
    for (int i = 0; i < a.size; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.size; ++j) {
            const auto at = static_cast<size_t>(i + j);
            const std::uint64_t term = wide[at] +
                                       static_cast<std::uint64_t>(a.limbs[static_cast<size_t>(i)]) *
                                           b.limbs[static_cast<size_t>(j)] +
                                       carry;
            wide[at] = term % kBase;
            carry = term / kBase;
        }
        wide[static_cast<size_t>(i + b.size)] += carry;
    }
    Magnitude product;
    product.size = a.size + b.size;
    for (int i = 0; i < product.size; ++i)
        product.limbs[static_cast<size_t>(i)] =
            static_cast<std::uint32_t>(wide[static_cast<size_t>(i)]);
    trim(product);
    return product;
}

// m × 10^count.
Magnitude shiftedUp(const Magnitude& m, int count) {
    if (m.size == 0)
        return m;
    const int whole = count / 9;
    if (m.size + whole + 1 > kLimbs)
        tooWide();
    Magnitude shifted;
    std::uint64_t carry = 0;
    const std::uint64_t factor = kPowers[count % 9];
    for (int i = 0; i < m.size; ++i) {
        const std::uint64_t term = m.limbs[static_cast<size_t>(i)] * factor + carry;
        shifted.limbs[static_cast<size_t>(i + whole)] = static_cast<std::uint32_t>(term % kBase);
        carry = term / kBase;
    }
    shifted.size = m.size + whole;
    if (carry != 0)
        shifted.limbs[static_cast<size_t>(shifted.size++)] = static_cast<std::uint32_t>(carry);
    return shifted;
}

// m / divisor in place, for a divisor up to 10^9; the remainder.
std::uint32_t divideSmall(Magnitude& m, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = m.size - 1; i >= 0; --i) {
        const std::uint64_t current = remainder * kBase + m.limbs[static_cast<size_t>(i)];
        m.limbs[static_cast<size_t>(i)] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    trim(m);
    return static_cast<std::uint32_t>(remainder);
}

unsigned __int128 valueOf(const Magnitude& m) {
    unsigned __int128 value = 0;
    for (int i = m.size - 1; i >= 0; --i)
        value = value * kBase + m.limbs[static_cast<size_t>(i)];
    return value;
}

// The quotient and remainder of a / b (b not zero): a divisor of up to 18 digits (every
// quantity and price) divides limb by limb; a wider one digit by digit.
std::pair<Magnitude, Magnitude> divided(const Magnitude& a, const Magnitude& b) {
    if (b.size <= 2) {
        const auto divisor = static_cast<std::uint64_t>(valueOf(b));
        Magnitude quotient = a;
        unsigned __int128 remainder = 0;
        for (int i = a.size - 1; i >= 0; --i) {
            const unsigned __int128 current = remainder * kBase + a.limbs[static_cast<size_t>(i)];
            quotient.limbs[static_cast<size_t>(i)] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim(quotient);
        return {quotient, ofUnsigned(remainder)};
    }
    Magnitude quotient;
    Magnitude remainder;
    for (int i = a.size - 1; i >= 0; --i) {
        const std::uint32_t limb = a.limbs[static_cast<size_t>(i)];
        for (int digit = 8; digit >= 0; --digit) {
            remainder = added(shiftedUp(remainder, 1), ofUnsigned(limb / kPowers[digit] % 10));
            std::uint32_t count = 0;
            while (compareMagnitudes(remainder, b) >= 0) {
                remainder = subtracted(remainder, b);
                ++count;
            }
            quotient = added(shiftedUp(quotient, 1), ofUnsigned(count));
        }
    }
    return {quotient, remainder};
}

int floorHalf(int n) {
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

} // namespace

ExactNumber ExactNumber::ofInteger(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    ExactNumber number(value < 0, 0, ofUnsigned(magnitude));
    number.normalise();
    return number;
}

std::optional<ExactNumber> ExactNumber::ofDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // n / 10^k with n under 10^15: the shortest decimal, found without writing it.
    for (int decimals = 0; decimals <= 4; ++decimals) {
        const double scaled = value * kExactPowers10[decimals];
        if (!(std::fabs(scaled) < 1e15))
            break;
        const double whole = std::nearbyint(scaled);
        if (whole / kExactPowers10[decimals] == value) {
            ExactNumber number(whole < 0, -decimals,
                               ofUnsigned(static_cast<std::uint64_t>(std::fabs(whole))));
            number.normalise();
            return number;
        }
    }
    char text[40];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    std::uint64_t coefficient = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    const char* at = text + (value < 0 ? 1 : 0);
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at == '.') {
            afterPoint = true;
            continue;
        }
        coefficient = coefficient * 10 + static_cast<std::uint64_t>(*at - '0');
        fractionDigits += afterPoint ? 1 : 0;
    }
    int exponent = 0;
    if (at < written.ptr)
        std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent);
    ExactNumber number(value < 0, exponent - fractionDigits, ofUnsigned(coefficient));
    number.normalise();
    return number;
}

std::optional<ExactNumber> ExactNumber::ofText(std::string_view text) {
    ExactNumber number;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        number.m_negative = text[at++] == '-';
    bool afterPoint = false;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        if (number.m_magnitude.size == 0 && c == '0') {
            number.m_exponent -= afterPoint ? 1 : 0;
            continue;
        }
        if (number.digitCount() >= (kLimbs - 1) * 9)
            return std::nullopt;
        number.m_magnitude = added(shiftedUp(number.m_magnitude, 1),
                                   ofUnsigned(static_cast<std::uint32_t>(c - '0')));
        number.m_exponent -= afterPoint ? 1 : 0;
    }
    if (!anyDigit)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && text[at] == '+')
            ++at;
        int exponent = 0;
        const auto read = std::from_chars(text.data() + at, text.data() + text.size(), exponent);
        if (read.ec != std::errc() || std::abs(exponent) > 100000)
            return std::nullopt;
        at = static_cast<size_t>(read.ptr - text.data());
        number.m_exponent += exponent;
    }
    if (at != text.size())
        return std::nullopt;
    const bool negative = number.m_negative;
    number.normalise();
    number.m_negative = negative && !number.isZero();
    return number;
}

ExactNumber ExactNumber::ofScaled(bool negative, std::uint64_t high, std::uint64_t low,
                                  int exponent) {
    ExactNumber number(negative, exponent,
                       ofUnsigned((static_cast<unsigned __int128>(high) << 64) | low));
    number.normalise();
    return number;
}

int ExactNumber::digitCount() const {
    const int size = m_magnitude.size;
    return size == 0 ? 0
                     : (size - 1) * 9 + digitsOf(m_magnitude.limbs[static_cast<size_t>(size - 1)]);
}

void ExactNumber::normalise() {
    trim(m_magnitude);
    if (m_magnitude.size == 0) {
        *this = ExactNumber();
        return;
    }
    int whole = 0;
    while (m_magnitude.limbs[static_cast<size_t>(whole)] == 0)
        ++whole;
    if (whole > 0) {
        std::copy(m_magnitude.limbs.begin() + whole, m_magnitude.limbs.begin() + m_magnitude.size,
                  m_magnitude.limbs.begin());
        std::fill(m_magnitude.limbs.begin() + m_magnitude.size - whole,
                  m_magnitude.limbs.begin() + m_magnitude.size, 0);
        m_magnitude.size -= whole;
        m_exponent += 9 * whole;
    }
    while (m_magnitude.limbs[0] % 10 == 0) {
        divideSmall(m_magnitude, 10);
        ++m_exponent;
    }
}

// Drops the count lowest digits, rounding half away from zero or truncating.
void ExactNumber::roundOff(int count, bool toNearest) {
    if (count <= 0)
        return;
    if (count > digitCount()) {
        *this = ExactNumber();
        return;
    }
    for (int left = count - 1; left > 0; left -= std::min(left, 9))
        divideSmall(m_magnitude, kPowers[std::min(left, 9)]);
    const std::uint32_t last = divideSmall(m_magnitude, 10);
    m_exponent += count;
    if (toNearest && last >= 5)
        m_magnitude = added(m_magnitude, ofUnsigned(1));
    normalise();
}

ExactNumber ExactNumber::toPrecision() const {
    ExactNumber number = *this;
    for (int pass = 0; pass < 2 && !number.isZero(); ++pass) {
        const int leading = number.m_exponent + number.digitCount() - 1;
        // 20 base-100 digits from the one that holds the leading digit.
        number.roundOff(2 * floorHalf(leading) - 38 - number.m_exponent, true);
    }
    if (number.isZero())
        return number;
    const int leading = number.m_exponent + number.digitCount() - 1;
    if (leading > kMaxExponent)
        overflow();
    return leading < kMinExponent ? ExactNumber() : number;
}

ExactNumber ExactNumber::negated() const {
    ExactNumber number = *this;
    number.m_negative = !isZero() && !m_negative;
    return number;
}

ExactNumber ExactNumber::exactPlus(const ExactNumber& other) const {
    if (isZero())
        return other;
    if (other.isZero())
        return *this;
    const ExactNumber& high = m_exponent >= other.m_exponent ? *this : other;
    const ExactNumber& low = m_exponent >= other.m_exponent ? other : *this;
    const int shift = high.m_exponent - low.m_exponent;
    if (high.digitCount() + shift > (kLimbs - 1) * 9) {
        // Too far apart to add exactly: both rounded 45 digits below the larger's first digit,
        // past any digit NUMBER's precision keeps.
        const int top =
            std::max(high.m_exponent + high.digitCount(), low.m_exponent + low.digitCount());
        ExactNumber a = high;
        ExactNumber b = low;
        a.roundOff(top - 45 - a.m_exponent, true);
        b.roundOff(top - 45 - b.m_exponent, true);
        return a.exactPlus(b);
    }
    const Magnitude aligned = shiftedUp(high.m_magnitude, shift);
    ExactNumber sum;
    sum.m_exponent = low.m_exponent;
    if (high.m_negative == low.m_negative) {
        sum.m_magnitude = added(aligned, low.m_magnitude);
        sum.m_negative = high.m_negative;
    } else if (compareMagnitudes(aligned, low.m_magnitude) >= 0) {
        sum.m_magnitude = subtracted(aligned, low.m_magnitude);
        sum.m_negative = high.m_negative;
    } else {
        sum.m_magnitude = subtracted(low.m_magnitude, aligned);
        sum.m_negative = low.m_negative;
    }
    sum.normalise();
    return sum;
}

ExactNumber ExactNumber::plus(const ExactNumber& other) const {
    return exactPlus(other).toPrecision();
}

ExactNumber ExactNumber::minus(const ExactNumber& other) const {
    return exactPlus(other.negated()).toPrecision();
}

ExactNumber ExactNumber::times(const ExactNumber& other) const {
    ExactNumber product(m_negative != other.m_negative, m_exponent + other.m_exponent,
                        multiplied(m_magnitude, other.m_magnitude));
    product.normalise();
    return product.toPrecision();
}

ExactNumber ExactNumber::dividedBy(const ExactNumber& other) const {
    if (other.isZero())
        throw DialectError("ORA-01476: o divisor é igual a zero");
    if (isZero())
        return {};
    const int shift = std::max(0, kQuotientDigits + other.digitCount() - digitCount());
    // Digits past the 41st never change a rounding half away from zero: the quotient's first
    // 42 digits decide it.
    ExactNumber quotient(m_negative != other.m_negative, m_exponent - other.m_exponent - shift,
                         divided(shiftedUp(m_magnitude, shift), other.m_magnitude).first);
    quotient.normalise();
    return quotient.toPrecision();
}

ExactNumber ExactNumber::modulo(const ExactNumber& other) const {
    if (other.isZero() || isZero())
        return *this;
    const int exponent = std::min(m_exponent, other.m_exponent);
    if (std::max(digitCount() + m_exponent, other.digitCount() + other.m_exponent) - exponent >
        (kLimbs - 1) * 9)
        unsupported("MOD de números de ordens de grandeza tão distantes");
    const Magnitude dividend = shiftedUp(m_magnitude, m_exponent - exponent);
    const Magnitude divisor = shiftedUp(other.m_magnitude, other.m_exponent - exponent);
    ExactNumber remainder(m_negative, exponent, divided(dividend, divisor).second);
    remainder.normalise();
    return remainder.toPrecision();
}

// Past these places every NUMBER rounds to itself or to 0.
static int clampedPlaces(int places) {
    return std::clamp(places, -400, 400);
}

ExactNumber ExactNumber::rounded(int places) const {
    ExactNumber number = *this;
    number.roundOff(-clampedPlaces(places) - m_exponent, true);
    return number.toPrecision();
}

ExactNumber ExactNumber::truncated(int places) const {
    ExactNumber number = *this;
    number.roundOff(-clampedPlaces(places) - m_exponent, false);
    return number;
}

int ExactNumber::compare(const ExactNumber& other) const {
    if (m_negative != other.m_negative)
        return m_negative ? -1 : 1;
    const int sign = m_negative ? -1 : 1;
    if (isZero() || other.isZero())
        return isZero() == other.isZero() ? 0 : (isZero() ? -sign : sign);
    const int leading = m_exponent + digitCount();
    const int otherLeading = other.m_exponent + other.digitCount();
    if (leading != otherLeading)
        return leading < otherLeading ? -sign : sign;
    const int exponent = std::min(m_exponent, other.m_exponent);
    return sign * compareMagnitudes(shiftedUp(m_magnitude, m_exponent - exponent),
                                    shiftedUp(other.m_magnitude, other.m_exponent - exponent));
}

std::string ExactNumber::digits() const {
    if (isZero())
        return "0";
    std::string text = std::to_string(m_magnitude.limbs[static_cast<size_t>(m_magnitude.size - 1)]);
    for (int i = m_magnitude.size - 2; i >= 0; --i) {
        const std::string limb = std::to_string(m_magnitude.limbs[static_cast<size_t>(i)]);
        text.append(9 - limb.size(), '0');
        text += limb;
    }
    return text;
}

double ExactNumber::toDouble() const {
    if (isZero())
        return 0.0;
    if (m_magnitude.size <= 2 && std::abs(m_exponent) <= 22) {
        const auto coefficient = static_cast<std::uint64_t>(valueOf(m_magnitude));
        if (coefficient <= 9007199254740992ULL) { // 2^53: one rounding, to the nearest double
            const auto exact = static_cast<double>(coefficient);
            const double value = m_exponent < 0 ? exact / kExactPowers10[-m_exponent]
                                                : exact * kExactPowers10[m_exponent];
            return m_negative ? -value : value;
        }
    }
    const std::string text = digits() + "e" + std::to_string(m_exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return m_negative ? -value : value;
}

bool ExactNumber::isDouble() const {
    // Decimals of up to 15 digits read back as distinct doubles.
    if (digitCount() <= 15)
        return true;
    const auto back = ofDouble(toDouble());
    return back && back->compare(*this) == 0;
}

std::optional<std::int64_t> ExactNumber::toInteger() const {
    if (m_exponent < 0 || digitCount() + m_exponent > 19)
        return isZero() ? std::optional<std::int64_t>(0) : std::nullopt;
    const unsigned __int128 magnitude = valueOf(shiftedUp(m_magnitude, m_exponent));
    if (magnitude > static_cast<unsigned __int128>(INT64_MAX) + (m_negative ? 1 : 0))
        return std::nullopt;
    return m_negative ? static_cast<std::int64_t>(-static_cast<__int128>(magnitude))
                      : static_cast<std::int64_t>(magnitude);
}

OracleNumber ExactNumber::toOracleNumber() const {
    return OracleNumber::fromDigits(m_negative, digits(), digitCount() + m_exponent);
}

std::string ExactNumber::text() const {
    return toOracleNumber().text();
}

namespace {
constexpr char kMagic[4] = {'\x7f', 'N', 'U', 'M'};
constexpr size_t kHeader = sizeof kMagic + 1 + sizeof(int);
} // namespace

std::string ExactNumber::encoded() const {
    if (digitCount() <= 38) {
        const auto digits = static_cast<__int128>(valueOf(m_magnitude));
        return DecimalValue::ofScaled(m_negative ? -digits : digits, m_exponent).encoded();
    }
    std::string bytes(kMagic, sizeof kMagic);
    bytes.push_back(m_negative ? '-' : '+');
    bytes.append(reinterpret_cast<const char*>(&m_exponent), sizeof m_exponent);
    bytes.append(reinterpret_cast<const char*>(m_magnitude.limbs.data()),
                 static_cast<size_t>(m_magnitude.size) * sizeof(std::uint32_t));
    return bytes;
}

std::optional<ExactNumber> ExactNumber::decoded(const void* bytes, int size) {
    const auto length = static_cast<size_t>(size);
    if (bytes == nullptr || size < 0 || length < kHeader ||
        std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        (length - kHeader) % sizeof(std::uint32_t) != 0 ||
        (length - kHeader) / sizeof(std::uint32_t) > static_cast<size_t>(kLimbs))
        return std::nullopt;
    const auto* at = static_cast<const char*>(bytes);
    ExactNumber number;
    number.m_negative = at[sizeof kMagic] == '-';
    std::memcpy(&number.m_exponent, at + sizeof kMagic + 1, sizeof number.m_exponent);
    number.m_magnitude.size = static_cast<int>((length - kHeader) / sizeof(std::uint32_t));
    std::memcpy(number.m_magnitude.limbs.data(), at + kHeader, length - kHeader);
    return number;
}

} // namespace server::dialect
