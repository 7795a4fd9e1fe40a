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

void appendTextString(std::string& out, QStringView text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += "<FEFF";
    for (const QChar c : text)
        for (const int shift : {12, 8, 4, 0})
            out += hex[(c.unicode() >> shift) & 0xf];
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
