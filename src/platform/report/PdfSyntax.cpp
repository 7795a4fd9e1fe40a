#include "PdfSyntax.h"

#include <charconv>
#include <cmath>

namespace platform::report::pdf {

namespace {
// Thousandths as "-12.34": what to_chars' fixed three decimals give, trailing zeros dropped.
void appendThousandths(std::string& out, long long thousandths) {
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    char text[24];
    const char* last = std::to_chars(text, text + sizeof text, thousandths / 1000).ptr;
    out.append(text, static_cast<std::size_t>(last - text));
    int fraction = static_cast<int>(thousandths % 1000);
    if (fraction == 0)
        return;
    char digits[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                      char('0' + fraction % 10)};
    std::size_t length = 4;
    while (digits[length - 1] == '0')
        --length;
    out.append(digits, length);
}
} // namespace

void appendNumber(std::string& out, double value) {
    if (std::abs(value) < 0.0005)
        value = 0;
    // Most numbers round plainly at three decimals; one near a half (where the product's own
    // rounding could tip it) or too large goes through to_chars, which rounds the exact value.
    const double scaled = value * 1000;
    if (std::abs(scaled) < 1e12) {
        const double nearest = std::round(scaled);
        if (std::abs(std::abs(scaled - nearest) - 0.5) > 1e-3) {
            appendThousandths(out, static_cast<long long>(nearest));
            return;
        }
    }
    char text[320]; // room for the largest double written out in full
    const char* last =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    out.append(text, static_cast<std::size_t>(last - text));
}

void appendHex(std::string& out, char32_t value, int digits) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xf];
}

void appendTextString(std::string& out, QStringView text) {
    out += "<FEFF";
    for (const QChar c : text)
        appendHex(out, c.unicode(), 4);
    out += '>';
}

void appendCode(std::string& out, unsigned code) {
    char bytes[6];
    std::size_t length = 0;
    for (const unsigned byte : {(code >> 8) & 0xffu, code & 0xffu}) {
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            bytes[length++] = '\\';
            bytes[length++] = static_cast<char>(byte);
            break;
        case '\r':
            bytes[length++] = '\\';
            bytes[length++] = 'r';
            break;
        default:
            bytes[length++] = static_cast<char>(byte);
        }
    }
    out.append(bytes, length);
}

} // namespace platform::report::pdf
