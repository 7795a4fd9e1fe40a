#include "NumberFormat.h"

#include "platform/sql/DialectError.h"
#include "platform/sql/Tokenizer.h"

#include <charconv>

namespace server::dialect {

namespace {

enum class SignMode { Leading, LeadingS, TrailingS, TrailingMinus };

struct Pattern {
    bool fillMode = false;
    SignMode sign = SignMode::Leading;
    std::string integer; // 9, 0 and ',' before the decimal point
    int decimals = -1;   // digits after the decimal point; -1 without a point
};

[[noreturn]] void badFormat() {
    throw DialectError("ORA-01481: modelo de formato de número inválido");
}

Pattern parsePattern(std::string_view format) {
    Pattern pattern;
    std::string upper = toUpperAscii(format);
    std::string_view rest = upper;
    if (rest.substr(0, 2) == "FM") {
        pattern.fillMode = true;
        rest.remove_prefix(2);
    }
    if (!rest.empty() && rest.front() == 'S') {
        pattern.sign = SignMode::LeadingS;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "MI") {
        pattern.sign = SignMode::TrailingMinus;
        rest.remove_suffix(2);
    } else if (!rest.empty() && rest.back() == 'S') {
        pattern.sign = SignMode::TrailingS;
        rest.remove_suffix(1);
    }
    for (char c : rest) {
        if (c == '.') {
            if (pattern.decimals >= 0)
                badFormat();
            pattern.decimals = 0;
        } else if (c == '9' || c == '0') {
            if (pattern.decimals >= 0)
                ++pattern.decimals;
            else
                pattern.integer += c;
        } else if (c == ',' && pattern.decimals < 0) {
            pattern.integer += c;
        } else {
            badFormat();
        }
    }
    if (pattern.integer.find_first_of("90") == std::string::npos && pattern.decimals <= 0)
        badFormat();
    return pattern;
}

// The integer positions of the pattern filled right to left; blanks where nothing is shown.
std::string integerPart(const Pattern& pattern, const std::string& digits, bool showZero) {
    const size_t firstZero = pattern.integer.find('0');
    std::string out(pattern.integer.size(), ' ');
    size_t used = 0;
    for (size_t i = pattern.integer.size(); i-- > 0;) {
        const char slot = pattern.integer[i];
        if (slot == ',')
            continue;
        if (used < digits.size())
            out[i] = digits[digits.size() - 1 - used];
        else if ((firstZero != std::string::npos && i >= firstZero) || (showZero && used == 0))
            out[i] = '0';
        ++used;
    }
    bool digitBefore = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (pattern.integer[i] == ',')
            out[i] = digitBefore ? ',' : ' ';
        else
            digitBefore = digitBefore || out[i] != ' ';
    }
    return out;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string formatNumber(const OracleNumber& number, std::string_view format) {
    const Pattern pattern = parsePattern(format);
    const int decimals = pattern.decimals < 0 ? 0 : pattern.decimals;
    const OracleNumber value = number.rounded(decimals);
    const std::string digits = value.integerDigits();
    size_t slots = 0;
    for (char c : pattern.integer)
        slots += c != ',' ? 1 : 0;
    // Every sign mode takes one position.
    const size_t width = pattern.integer.size() + (pattern.decimals >= 0 ? 1 + decimals : 0) + 1;
    if (digits.size() > slots)
        return std::string(width, '#');

    std::string body = integerPart(pattern, digits, pattern.decimals <= 0);
    if (pattern.decimals >= 0)
        body += "." + value.fractionDigits(decimals);
    const bool negative = value.isNegative();
    std::string text;
    switch (pattern.sign) {
    case SignMode::Leading:
    case SignMode::LeadingS: {
        const char sign = negative ? '-' : (pattern.sign == SignMode::LeadingS ? '+' : ' ');
        const size_t first = body.find_first_not_of(' ');
        const size_t at = first == std::string::npos ? body.size() : first;
        text = body.substr(0, at) + sign + body.substr(at);
        break;
    }
    case SignMode::TrailingS:
        text = body + (negative ? '-' : '+');
        break;
    case SignMode::TrailingMinus:
        text = body + (negative ? '-' : ' ');
        break;
    }
    return pattern.fillMode ? trimmed(text) : text;
}

std::optional<OracleNumber> parseNumber(std::string_view text) {
    std::string plain = trimmed(std::string(text));
    if (plain.find(',') != std::string::npos) {
        if (plain.find('.') != std::string::npos)
            std::erase(plain, '.');
        for (char& c : plain)
            if (c == ',')
                c = '.';
    }
    if (!plain.empty() && plain.front() == '+')
        plain.erase(0, 1);
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (plain.empty() || result.ec != std::errc() || result.ptr != plain.data() + plain.size())
        return std::nullopt;
    return OracleNumber::fromDouble(value);
}

} // namespace server::dialect
