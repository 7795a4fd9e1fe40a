#include "DisplayFormat.h"

#include <QHash>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace platform::report::DisplayFormat {

namespace {

constexpr qsizetype kMaxCachedMasks = 256;

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
           c == QLatin1Char('.');
}

using NumberSection = NumberMask::Section;

// Splits on ";" outside quotes.
QStringList sections(const QString& mask) {
    QStringList parts{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            parts << QString();
            continue;
        }
        parts.last() += c;
    }
    return parts;
}

// Literal text with its quotes removed.
QString literal(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c != QLatin1Char('"') && c != QLatin1Char('\''))
            out += c;
    return out;
}

NumberSection parseSection(const QString& text) {
    NumberSection section;
    qsizetype first = -1;
    qsizetype last = -1;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        section.prefix = literal(text);
        return section;
    }
    section.prefix = literal(text.left(first));
    section.suffix = literal(text.mid(last + 1));
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            section.grouped = section.grouped || !afterPoint;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++section.minDecimals;
                ++section.maxDecimals;
            } else {
                ++section.minIntegerDigits;
            }
        } else if (c == QLatin1Char('#') && afterPoint) {
            ++section.maxDecimals;
        }
    }
    return section;
}

// The decimal digits of a non-negative value rounded half away from zero, as a printed
// decimal of 15 significant digits would round: 2.675 gives 2.68.
struct Decimal {
    std::string integer;
    std::string fraction;
};

Decimal roundDecimal(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const auto ePos = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::stoi(text.substr(ePos + 1));
    // digits holds d1 d2 ... with the point after position exponent + 1.
    int pointPos = exponent + 1;
    if (pointPos < 0) {
        digits.insert(0, static_cast<std::size_t>(-pointPos), '0');
        pointPos = 0;
    }
    const int keep = pointPos + decimals;
    if (static_cast<int>(digits.size()) < keep)
        digits.append(static_cast<std::size_t>(keep - static_cast<int>(digits.size())), '0');
    const bool roundUp = static_cast<int>(digits.size()) > keep && digits[keep] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    Decimal decimal;
    decimal.integer = digits.substr(0, static_cast<std::size_t>(pointPos));
    decimal.fraction = digits.substr(static_cast<std::size_t>(pointPos));
    const auto firstNonZero = decimal.integer.find_first_not_of('0');
    decimal.integer =
        firstNonZero == std::string::npos ? std::string() : decimal.integer.substr(firstNonZero);
    return decimal;
}

bool isZero(const Decimal& decimal) {
    return decimal.integer.empty() && decimal.fraction.find_first_not_of('0') == std::string::npos;
}

QString render(const Decimal& decimal, const NumberSection& section) {
    const QLocale locale;
    std::string integer = decimal.integer;
    if (static_cast<int>(integer.size()) < section.minIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(section.minIntegerDigits) - integer.size(), '0');
    std::string fraction = decimal.fraction;
    while (static_cast<int>(fraction.size()) > section.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    const QString group = locale.groupSeparator();
    QString out;
    // One allocation for the whole text: this runs for every figure of a report.
    out.reserve(section.prefix.size() + qsizetype(integer.size()) * (1 + group.size()) +
                qsizetype(fraction.size()) + 2 + section.suffix.size());
    out += section.prefix;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (section.grouped && i > 0 && (integer.size() - i) % 3 == 0)
            out += group;
        out += QLatin1Char(integer[i]);
    }
    if (!fraction.empty())
        out += locale.decimalPoint() + QString::fromStdString(fraction);
    return out + section.suffix;
}

// Delphi-style date mask to a QDateTime format.
QString qtDateFormat(const QString& mask) {
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            const QString text = mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            out += QLatin1Char('\'') + text + QLatin1Char('\'');
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < mask.size() && mask[i + run].toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        const auto repeat = [&](char letter, qsizetype count) {
            out += QString(count, QLatin1Char(letter));
        };
        if (lower == QLatin1Char('d')) {
            repeat('d', run);
        } else if (lower == QLatin1Char('m')) {
            repeat(afterHour ? 'm' : 'M', std::min<qsizetype>(run, 4));
        } else if (lower == QLatin1Char('n')) {
            repeat('m', std::min<qsizetype>(run, 2));
        } else if (lower == QLatin1Char('y')) {
            repeat('y', run <= 2 ? 2 : 4);
        } else if (lower == QLatin1Char('h')) {
            repeat('H', std::min<qsizetype>(run, 2));
        } else if (lower == QLatin1Char('s')) {
            repeat('s', std::min<qsizetype>(run, 2));
        } else if (lower == QLatin1Char('z')) {
            repeat('z', run >= 3 ? 3 : 1);
        } else if (c.isLetter()) {
            out += QLatin1Char('\'') + mask.mid(i, run) + QLatin1Char('\'');
        } else {
            out += mask.mid(i, run);
        }
        if (c.isLetter())
            afterHour = lower == QLatin1Char('h');
        i += run;
    }
    return out;
}

} // namespace

NumberMask::NumberMask(const QString& mask) {
    const QStringList parts = sections(mask);
    m_count = static_cast<int>(std::min<qsizetype>(parts.size(), 3));
    for (int i = 0; i < m_count; ++i)
        m_sections[i] = parseSection(parts[i]);
}

std::shared_ptr<const NumberMask> NumberMask::of(const QString& mask) {
    // Layouts use a handful of masks: each is parsed once, for every thread (no thread_local:
    // it would keep the module loaded).
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<const NumberMask>> parsed;
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto found = parsed.constFind(mask); found != parsed.cend())
        return *found;
    if (parsed.size() >= kMaxCachedMasks)
        parsed.clear();
    return parsed[mask] = std::make_shared<const NumberMask>(mask);
}

int NumberMask::sectionOf(double value, bool zero) const {
    if (zero)
        return m_count > 2 ? 2 : 0;
    return value < 0 && m_count > 1 ? 1 : 0;
}

QString NumberMask::format(double value) const {
    if (!std::isfinite(value))
        return QLocale().toString(value);
    const int index = sectionOf(value, false);
    const Decimal decimal = roundDecimal(std::fabs(value), m_sections[index].maxDecimals);
    if (isZero(decimal))
        return render(decimal, m_sections[sectionOf(value, true)]);
    QString text = render(decimal, m_sections[index]);
    if (value < 0 && m_count == 1)
        text.prepend(QLatin1Char('-'));
    return text;
}

NumberMask::Shape NumberMask::shape(double value) const {
    if (!std::isfinite(value))
        return {-1, 0, 0, std::isnan(value) ? 2 : (value < 0 ? 3 : 4)};
    const int index = sectionOf(value, false);
    const Decimal decimal = roundDecimal(std::fabs(value), m_sections[index].maxDecimals);
    const bool zero = isZero(decimal);
    const NumberSection& section = m_sections[sectionOf(value, zero)];
    const int integer =
        std::max(static_cast<int>(decimal.integer.size()), section.minIntegerDigits);
    int fraction = static_cast<int>(decimal.fraction.size());
    while (fraction > section.minDecimals && decimal.fraction[fraction - 1] == '0')
        --fraction;
    return {sectionOf(value, zero), integer, fraction, !zero && value < 0 && m_count == 1 ? 1 : 0};
}

QString formatNumber(double value, const QString& mask) {
    return NumberMask::of(mask)->format(value);
}

QString formatDateTime(double days, const QString& mask) {
    // Layouts use one or two masks: each is translated once.
    static std::mutex lock;
    static QHash<QString, QString> translated;
    QString format;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto found = translated.constFind(mask); found != translated.cend()) {
            format = *found;
        } else {
            if (translated.size() >= kMaxCachedMasks)
                translated.clear();
            format = translated[mask] = qtDateFormat(mask);
        }
    }
    return platform::db::formatDays(days, format);
}

bool isDateMask(const QString& mask) {
    bool dateLetter = false;
    for (const QChar c : mask) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        const char16_t lower = c.unicode() | 0x20;
        dateLetter = dateLetter || lower == u'd' || lower == u'y';
    }
    return dateLetter;
}

QString formatValue(const platform::db::Variant& value, const QString& mask) {
    using platform::db::VarType;
    if (value.isNullOrEmpty())
        return {};
    if (mask.isEmpty())
        return value.toString();
    if (value.type() == VarType::DateTime)
        return formatDateTime(value.toDateTime(), mask);
    // A computed column (a bound date echoed back) may arrive as a plain day number.
    if (value.isNumeric() && isDateMask(mask))
        return formatDateTime(value.toDouble(), mask);
    if (value.isNumeric())
        return formatNumber(value.toDouble(), mask);
    return value.toString();
}

} // namespace platform::report::DisplayFormat
