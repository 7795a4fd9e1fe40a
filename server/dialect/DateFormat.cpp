#include "DateFormat.h"

#include "platform/sql/DialectError.h"
#include "platform/sql/Tokenizer.h"

#include <QDate>
#include <array>
#include <cmath>
#include <vector>

namespace server::dialect {

namespace {

enum class Element { Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, Literal };

struct Piece {
    Element element;
    std::string literal;
};

constexpr std::array kElements = {
    std::pair{"YYYY", Element::Year4},  std::pair{"HH24", Element::Hour24},
    std::pair{"HH12", Element::Hour12}, std::pair{"YY", Element::Year2},
    std::pair{"MM", Element::Month},    std::pair{"DD", Element::Day},
    std::pair{"HH", Element::Hour12},   std::pair{"MI", Element::Minute},
    std::pair{"SS", Element::Second}};

// 30/12/1899, day zero of the day-based dates; a constant, ready before any load-time code.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<Piece> parseFormat(std::string_view format) {
    const std::string upper = toUpperAscii(format);
    std::vector<Piece> pieces;
    for (size_t i = 0; i < upper.size();) {
        if (upper[i] == '"') {
            const size_t end = upper.find('"', i + 1);
            if (end == std::string::npos)
                throw DialectError("ORA-01861: literal não corresponde à string de formato");
            pieces.push_back({Element::Literal, std::string(format.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        bool matched = false;
        for (const auto& [name, element] : kElements) {
            if (upper.compare(i, std::string_view(name).size(), name) == 0) {
                pieces.push_back({element, {}});
                i += std::string_view(name).size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (isLetter(upper[i]))
            throw DialectError("ORA-01821: formato de data não reconhecido");
        pieces.push_back({Element::Literal, std::string(1, format[i++])});
    }
    return pieces;
}

std::string padded(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<size_t>(width)
               ? std::string(static_cast<size_t>(width) - text.size(), '0') + text
               : text;
}

int widthOf(Element element) {
    return element == Element::Year4 ? 4 : 2;
}

} // namespace

bool isDateFormat(std::string_view format) {
    const std::string upper = toUpperAscii(format);
    for (const char* name : {"DD", "MM", "YY", "HH", "SS"})
        if (upper.find(name) != std::string::npos)
            return true;
    return false;
}

std::string formatDate(double days, std::string_view format) {
    const std::vector<Piece> pieces = parseFormat(format);
    auto whole = static_cast<qint64>(std::floor(days));
    auto seconds = static_cast<int>(std::llround((days - static_cast<double>(whole)) * 86400.0));
    if (seconds >= 86400) {
        ++whole;
        seconds -= 86400;
    }
    const QDate date = kEpoch.addDays(whole);
    const int hour = seconds / 3600;
    std::string out;
    for (const Piece& piece : pieces) {
        switch (piece.element) {
        case Element::Year4:
            out += padded(date.year(), 4);
            break;
        case Element::Year2:
            out += padded(date.year() % 100, 2);
            break;
        case Element::Month:
            out += padded(date.month(), 2);
            break;
        case Element::Day:
            out += padded(date.day(), 2);
            break;
        case Element::Hour24:
            out += padded(hour, 2);
            break;
        case Element::Hour12:
            out += padded(hour % 12 == 0 ? 12 : hour % 12, 2);
            break;
        case Element::Minute:
            out += padded(seconds / 60 % 60, 2);
            break;
        case Element::Second:
            out += padded(seconds % 60, 2);
            break;
        case Element::Literal:
            out += piece.literal;
            break;
        }
    }
    return out;
}

double parseDate(std::string_view text, std::string_view format) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    size_t at = 0;
    const auto mismatch = [] {
        throw DialectError("ORA-01861: literal não corresponde à string de formato");
    };
    for (const Piece& piece : parseFormat(format)) {
        if (at >= text.size())
            break;
        if (piece.element == Element::Literal) {
            // Like Oracle, any punctuation stands for any other.
            for (size_t i = 0; i < piece.literal.size() && at < text.size(); ++i) {
                if (text[at] >= '0' && text[at] <= '9')
                    mismatch();
                ++at;
            }
            continue;
        }
        int value = 0;
        int digits = 0;
        while (at < text.size() && digits < widthOf(piece.element) && text[at] >= '0' &&
               text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0)
            mismatch();
        switch (piece.element) {
        case Element::Year4:
            year = value;
            break;
        case Element::Year2:
            year = 2000 + value;
            break;
        case Element::Month:
            month = value;
            break;
        case Element::Day:
            day = value;
            break;
        case Element::Hour24:
        case Element::Hour12:
            hour = value;
            break;
        case Element::Minute:
            minute = value;
            break;
        case Element::Second:
            second = value;
            break;
        case Element::Literal:
            break;
        }
    }
    if (at < text.size())
        mismatch();
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        throw DialectError("ORA-01847: data inválida");
    return static_cast<double>(kEpoch.daysTo(date)) +
           (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace server::dialect
