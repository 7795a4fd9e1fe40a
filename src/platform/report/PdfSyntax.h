#pragma once

#include <QStringView>
#include <string>

namespace platform::report::pdf {

// A number as PDF writes it: fixed, at most three decimals, no trailing zeros.
void appendNumber(std::string& out, double value);
// A value as so many upper-case hexadecimal digits.
void appendHex(std::string& out, char32_t value, int digits);
// A text string of the document's information (title, creator), in UTF-16 with its mark.
void appendTextString(std::string& out, QStringView text);
// Two-byte codes as a literal string, escaping the bytes a string cannot hold as they are.
void appendCode(std::string& out, unsigned code);

} // namespace platform::report::pdf
