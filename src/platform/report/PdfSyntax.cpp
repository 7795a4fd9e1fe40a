#include "PdfSyntax.h"

#include <charconv>
#include <cmath>

namespace platform::report::pdf {

void appendNumber(std::string& out, double value) {
    if (std::abs(value) < 0.0005)
        value = 0;
    char text[32];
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
    for (const unsigned byte : {(code >> 8) & 0xffu, code & 0xffu}) {
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            out += '\\';
            out += static_cast<char>(byte);
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += static_cast<char>(byte);
        }
    }
}

} // namespace platform::report::pdf
