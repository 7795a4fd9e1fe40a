#pragma once

#include "platform/db/Variant.h"

namespace platform::report {

// A running sum of a column as the database server sums its NUMBER values: each value is read
// as the decimal it prints as (the shortest text of a double, the digits of a text), and the
// decimals add exactly, so 0.1 + 0.2 gives 0.3 and a total never ends in …4999999. Holds up to
// 38 digits; past them (never for money or quantities) it goes on in binary.
class ExactSum {
public:
    void add(const platform::db::Variant& value);
    void clear() { *this = ExactSum(); }
    // The double nearest to the exact sum.
    double value() const;

private:
// 38 digits need a 128-bit coefficient, which only the GCC and Clang extension offers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
    void addDecimal(__int128 coefficient, int exponent);
    void addBinary(double value);

    __int128 m_coefficient = 0;
#pragma GCC diagnostic pop
    int m_exponent = 0;
    bool m_binary = false;
    double m_double = 0;
};

} // namespace platform::report
