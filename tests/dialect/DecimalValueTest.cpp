#include "server/dialect/DecimalValue.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace {

using server::dialect::DecimalValue;
using server::dialect::shortDecimalProduct;
using server::dialect::shortDecimalSum;

// The arithmetic by way of each operand's shortest text and the exact result's text, the way
// the decimal functions have always computed it: the fast paths must give every bit of it.
struct TextDecimal {
    __int128 coefficient = 0;
    int exponent = 0;
};

std::optional<TextDecimal> viaText(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    char text[40];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    TextDecimal decimal;
    int fractionDigits = 0;
    bool afterPoint = false;
    const char* at = text + (text[0] == '-' ? 1 : 0);
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at == '.') {
            afterPoint = true;
            continue;
        }
        decimal.coefficient = decimal.coefficient * 10 + (*at - '0');
        fractionDigits += afterPoint ? 1 : 0;
    }
    std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, decimal.exponent);
    decimal.exponent -= fractionDigits;
    if (text[0] == '-')
        decimal.coefficient = -decimal.coefficient;
    return decimal;
}

double textToDouble(const TextDecimal& decimal) {
    if (decimal.coefficient == 0)
        return 0.0;
    std::string digits;
    for (__int128 rest = decimal.coefficient < 0 ? -decimal.coefficient : decimal.coefficient;
         rest > 0; rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    const std::string text =
        (decimal.coefficient < 0 ? "-" : "") + digits + "e" + std::to_string(decimal.exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

const __int128 kLimit = [] {
    __int128 limit = 1;
    for (int i = 0; i < 38; ++i)
        limit *= 10;
    return limit;
}();

bool fits(__int128 value) {
    return (value < 0 ? -value : value) < kLimit;
}

double referenceSum(double a, double b) {
    if (std::fabs(a) <= 9007199254740992.0 && std::nearbyint(a) == a &&
        std::fabs(b) <= 9007199254740992.0 && std::nearbyint(b) == b)
        return a + b;
    auto x = viaText(a);
    auto y = viaText(b);
    if (!x || !y)
        return a + b;
    if (x->exponent < y->exponent)
        std::swap(x, y);
    __int128 aligned = x->coefficient;
    for (int shift = x->exponent - y->exponent; shift > 0; --shift)
        if (__builtin_mul_overflow(aligned, 10, &aligned) || !fits(aligned))
            return a + b;
    __int128 sum = 0;
    if (__builtin_add_overflow(aligned, y->coefficient, &sum) || !fits(sum))
        return a + b;
    return textToDouble({sum, y->exponent});
}

double referenceProduct(double a, double b) {
    if (std::fabs(a) <= 9007199254740992.0 && std::nearbyint(a) == a &&
        std::fabs(b) <= 9007199254740992.0 && std::nearbyint(b) == b &&
        std::fabs(a * b) <= 9007199254740992.0)
        return a * b;
    const auto x = viaText(a);
    const auto y = viaText(b);
    __int128 product = 0;
    if (!x || !y || __builtin_mul_overflow(x->coefficient, y->coefficient, &product) ||
        !fits(product))
        return a * b;
    return textToDouble({product, x->exponent + y->exponent});
}

// The server's way: the short path when it finds the result, else the decimals of up to 38
// digits; nothing past them (the exact numbers take over).
template <typename Short, typename Decimal>
std::optional<double> serverResult(double a, double b, Short shortPath, Decimal decimal) {
    if (const auto result = shortPath(a, b))
        return result;
    const auto x = DecimalValue::of(a);
    const auto y = DecimalValue::of(b);
    const auto result = x && y ? decimal(*x, *y) : std::nullopt;
    return result ? std::optional(result->toDouble()) : std::nullopt;
}

std::optional<double> decimalSum(double a, double b) {
    return serverResult(a, b, shortDecimalSum,
                        [](const DecimalValue& x, const DecimalValue& y) { return x.plus(y); });
}

std::optional<double> decimalProduct(double a, double b) {
    return serverResult(a, b, shortDecimalProduct,
                        [](const DecimalValue& x, const DecimalValue& y) { return x.times(y); });
}

// Every bit, but for the sign of a zero: a NUMBER has no negative zero.
bool sameBits(double a, double b) {
    return (a == 0 && b == 0) ||
           (std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b))));
}

// Quantities and prices as typed (whole, two or three decimals), costs as computed (any
// double), and the edges: signs, zeros, 15 and 16 digits, tiny and huge values.
std::vector<double> operands() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  0.2,
                                  -0.3,
                                  1.005,
                                  2.675,
                                  12.5,
                                  1200.0,
                                  999999999999999.9,
                                  99999999999.9999,
                                  9007199254740.991,
                                  123456789012345.6,
                                  0.0001,
                                  0.00001,
                                  1e-10,
                                  1e15,
                                  1e16,
                                  1e22,
                                  1e23,
                                  1e30,
                                  -1e30,
                                  9007199254740993.0,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  1e300,
                                  5e-324,
                                  INFINITY,
                                  -INFINITY,
                                  NAN};
    std::mt19937_64 random(7823);
    std::uniform_int_distribution<std::int64_t> whole(-100'000'000, 100'000'000);
    std::uniform_int_distribution<int> decimals(0, 5);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 3000; ++i) {
        values.push_back(static_cast<double>(whole(random)) / std::pow(10.0, decimals(random)));
        values.push_back(any(random));
        values.push_back(any(random) / 7.0 * std::pow(10.0, decimals(random) * 3 - 6));
    }
    return values;
}

TEST(DecimalValue, FastPathsGiveEveryBitOfTheTextArithmetic) {
    const std::vector<double> values = operands();
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
    int mismatches = 0;
    const auto compare = [&mismatches](double a, double b) {
        const auto sum = decimalSum(a, b);
        if (sum && !sameBits(*sum, referenceSum(a, b)) && ++mismatches < 10)
            ADD_FAILURE() << "soma " << a << " + " << b;
        const auto product = decimalProduct(a, b);
        if (product && !sameBits(*product, referenceProduct(a, b)) && ++mismatches < 10)
            ADD_FAILURE() << "produto " << a << " * " << b;
    };
    for (size_t i = 0; i < 30; ++i)
        for (size_t j = 0; j < 30; ++j)
            compare(values[i], values[j]);
    for (int i = 0; i < 100'000; ++i)
        compare(values[pick(random)], values[pick(random)]);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
