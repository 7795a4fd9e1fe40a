#include "OracleTextFunctions.h"

#include "FunctionArguments.h"
#include "platform/sql/DialectError.h"

#include <QString>
#include <algorithm>

namespace server::dialect {

namespace {

struct Characters {
    std::string text;
    std::vector<size_t> starts; // characterStarts(text)

    explicit Characters(std::string t) : text(std::move(t)), starts(characterStarts(text)) {}
    std::int64_t count() const { return static_cast<std::int64_t>(starts.size()) - 1; }
    // Characters [first, last) of the text, 0-based.
    std::string slice(std::int64_t first, std::int64_t last) const {
        const size_t from = starts[static_cast<size_t>(first)];
        return text.substr(from, starts[static_cast<size_t>(last)] - from);
    }
    std::string at(std::int64_t i) const { return slice(i, i + 1); }
    // The character index of a byte offset that starts a character.
    std::int64_t indexOf(size_t offset) const {
        return std::lower_bound(starts.begin(), starts.end(), offset) - starts.begin();
    }
};

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// The text of a NULL-free argument.
std::string textOf(sqlite3_value* value) {
    return textArgument(value).value_or(std::string());
}

std::int64_t integerOf(sqlite3_value* value) {
    return integerArgument(value).value_or(0);
}

void substrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(context);
        const Characters text(textOf(argv[0]));
        std::int64_t position = integerOf(argv[1]);
        if (position < 0)
            position += text.count() + 1;
        else if (position == 0)
            position = 1;
        if (position < 1 || position > text.count())
            return sqlite3_result_null(context);
        std::int64_t last = text.count();
        if (argc > 2) {
            const std::int64_t length = integerOf(argv[2]);
            if (length < 1)
                return sqlite3_result_null(context);
            last = std::min(last, position - 1 + length);
        }
        textResult(context, text.slice(position - 1, last));
    });
}

// The 1-based character position of the occurrence-th match, 0 when there is none.
std::int64_t findOccurrence(const Characters& text, const std::string& what, std::int64_t from,
                            std::int64_t occurrence) {
    const std::int64_t count = text.count();
    if (from > 0) {
        for (std::int64_t start = from - 1; start < count;) {
            const size_t found = text.text.find(what, text.starts[static_cast<size_t>(start)]);
            if (found == std::string::npos)
                return 0;
            const std::int64_t index = text.indexOf(found);
            if (--occurrence == 0)
                return index + 1;
            start = index + 1;
        }
        return 0;
    }
    for (std::int64_t start = count + from; start >= 0;) {
        const size_t found = text.text.rfind(what, text.starts[static_cast<size_t>(start)]);
        if (found == std::string::npos)
            return 0;
        const std::int64_t index = text.indexOf(found);
        if (--occurrence == 0)
            return index + 1;
        start = index - 1;
    }
    return 0;
}

void instrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(context);
        const Characters text(textOf(argv[0]));
        const std::string what = textOf(argv[1]);
        const std::int64_t from = argc > 2 ? integerOf(argv[2]) : 1;
        const std::int64_t occurrence = argc > 3 ? integerOf(argv[3]) : 1;
        if (occurrence < 1)
            throw DialectError("ORA-01428: argumento '" + std::to_string(occurrence) +
                               "' está fora do intervalo");
        if (from == 0 || what.empty() || from > text.count() || -from > text.count())
            return sqlite3_result_int64(context, 0);
        sqlite3_result_int64(context, findOccurrence(text, what, from, occurrence));
    });
}

bool inSet(const Characters& set, const std::string& character) {
    for (std::int64_t i = 0; i < set.count(); ++i)
        if (set.at(i) == character)
            return true;
    return false;
}

template <bool Left>
void trimSideFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(context);
        const Characters text(textOf(argv[0]));
        const Characters set(argc > 1 ? textOf(argv[1]) : std::string(" "));
        std::int64_t first = 0;
        std::int64_t last = text.count();
        if (Left)
            while (first < last && inSet(set, text.at(first)))
                ++first;
        else
            while (last > first && inSet(set, text.at(last - 1)))
                --last;
        textResult(context, text.slice(first, last));
    });
}

void trimFromFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(context);
        const std::string mode = textOf(argv[0]);
        const Characters set(textOf(argv[1]));
        if (set.count() != 1)
            throw DialectError("ORA-30001: o conjunto de corte deve ter apenas um caractere");
        const Characters text(textOf(argv[2]));
        std::int64_t first = 0;
        std::int64_t last = text.count();
        if (mode != "T")
            while (first < last && text.at(first) == set.text)
                ++first;
        if (mode != "L")
            while (last > first && text.at(last - 1) == set.text)
                --last;
        textResult(context, text.slice(first, last));
    });
}

template <bool Left> void padFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(context);
        const Characters text(textOf(argv[0]));
        const std::int64_t width = integerOf(argv[1]);
        const Characters pad(argc > 2 ? textOf(argv[2]) : std::string(" "));
        if (width < 1 || pad.count() == 0)
            return sqlite3_result_null(context);
        if (width > 32767)
            throw DialectError("ORA-01489: o resultado da concatenação de strings é muito longo");
        if (text.count() >= width)
            return textResult(context, text.slice(0, width));
        std::string padding;
        for (std::int64_t i = 0; i < width - text.count(); ++i)
            padding += pad.at(i % pad.count());
        textResult(context, Left ? padding + text.text : text.text + padding);
    });
}

void replaceFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedCall(context, [&] {
        const std::optional<std::string> text = textArgument(argv[0]);
        if (!text)
            return sqlite3_result_null(context);
        const std::string what = textArgument(argv[1]).value_or(std::string());
        const std::string with =
            argc > 2 ? textArgument(argv[2]).value_or(std::string()) : std::string();
        if (what.empty())
            return textResult(context, *text);
        std::string out;
        size_t at = 0;
        for (size_t found; (found = text->find(what, at)) != std::string::npos;
             at = found + what.size())
            out.append(*text, at, found - at).append(with);
        out.append(*text, at, std::string::npos);
        textResult(context, out);
    });
}

void initcapFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const std::optional<std::string> text = textArgument(argv[0]);
    if (!text)
        return sqlite3_result_null(context);
    const QString in = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    QString out;
    out.reserve(in.size());
    bool wordStart = true;
    for (const QChar c : in) {
        out += wordStart ? c.toUpper() : c.toLower();
        wordStart = !c.isLetterOrNumber();
    }
    textResult(context, out.toStdString());
}

void paddedCompareFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    const std::string a = textOf(argv[0]);
    const std::string b = textOf(argv[1]);
    const size_t width = std::max(a.size(), b.size());
    for (size_t i = 0; i < width; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (x != y)
            return sqlite3_result_int(context, x < y ? -1 : 1);
    }
    sqlite3_result_int(context, 0);
}

} // namespace

void registerTextFunctions(sqlite3* db) {
    registerScalar(db, "SUBSTR", 2, substrFunction);
    registerScalar(db, "SUBSTR", 3, substrFunction);
    for (int argc = 2; argc <= 4; ++argc)
        registerScalar(db, "INSTR", argc, instrFunction);
    for (int argc = 1; argc <= 2; ++argc) {
        registerScalar(db, "LTRIM", argc, trimSideFunction<true>);
        registerScalar(db, "RTRIM", argc, trimSideFunction<false>);
    }
    for (int argc = 2; argc <= 3; ++argc) {
        registerScalar(db, "LPAD", argc, padFunction<true>);
        registerScalar(db, "RPAD", argc, padFunction<false>);
        registerScalar(db, "REPLACE", argc, replaceFunction);
    }
    registerScalar(db, "INITCAP", 1, initcapFunction);
    registerScalar(db, std::string(kTrimFunction).c_str(), 3, trimFromFunction);
    registerScalar(db, std::string(kPaddedCompareFunction).c_str(), 2, paddedCompareFunction);
}

} // namespace server::dialect
