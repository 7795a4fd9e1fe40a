#include "platform/report/PdfSyntax.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using platform::report::pdf::appendNumber;

// What a number read as before: to_chars' fixed three decimals of the exact value, trailing
// zeros dropped.
std::string reference(double value) {
    if (std::abs(value) < 0.0005)
        value = 0;
    char text[320];
    const char* last =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    return std::string(text, static_cast<std::size_t>(last - text));
}

std::string written(double value) {
    std::string out;
    appendNumber(out, value);
    return out;
}

TEST(PdfSyntaxTest, NumbersReadAsTheExactValueRoundedAtThreeDecimals) {
    // Halves, values whose product by 1000 rounds across a half, tiny, negative and huge ones.
    for (const double value :
         {0.0,          -0.0,   0.0004999,    0.0005, -0.0005,   0.0015,
          0.0025,       1.0005, 2.675,        -2.675, 1.1115,    12.34,
          -12.34,       5.0,    100.0,        -0.001, 0.1 + 0.2, 841.8897637795275,
          1e9 + 0.0005, 1e12,   -1e15 - 0.25, 1e300}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(written(value), reference(value));
    }
    std::mt19937_64 random(40);
    std::uniform_real_distribution<double> page(-2000.0, 2000.0);
    for (int i = 0; i < 200000; ++i) {
        const double value = i % 2 ? page(random) : std::round(page(random) * 2000) / 2000;
        ASSERT_EQ(written(value), reference(value)) << value;
    }
}

} // namespace
