#include "DateFormat.h"
#include "DecimalFunctions.h"
#include "DecimalValue.h"
#include "GroupKey.h"
#include "NumberArgument.h"
#include "NumberFormat.h"
#include "OperatorRewrite.h"
#include "OracleDateFunctions.h"
#include "OracleDialect.h"
#include "OracleHierarchyFunctions.h"
#include "OracleNumber.h"
#include "OracleStrictness.h"
#include "OracleTextFunctions.h"
#include "ParameterRewrite.h"
#include "SessionNls.h"
#include "UnionColumns.h"
#include "platform/sql/DialectError.h"

#include <QString>
#include <optional>
#include <sqlite3.h>
#include <string>

// The Oracle built-ins SQLite lacks or spells differently, as application functions.
namespace server {

namespace {

using dialect::OracleNumber;

std::string bytesOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value)));
}

// Appends a value as Oracle would read it as text; false for NULL.
bool appendText(std::string& out, sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        dialect::appendNumberText(out, static_cast<std::int64_t>(sqlite3_value_int64(value)));
        return true;
    case SQLITE_FLOAT: {
        // With the session's decimal character (NLS_NUMERIC_CHARACTERS).
        const size_t start = out.size();
        dialect::appendNumberText(out, sqlite3_value_double(value));
        if (const size_t point = out.find('.', start); point != std::string::npos)
            out[point] = dialect::currentNls().decimal;
        return true;
    }
    case SQLITE_BLOB:
        if (const auto exact = dialect::exactArgument(value)) {
            // With the session's decimal character, as a double is.
            const size_t start = out.size();
            out += exact->text();
            if (const size_t point = out.find('.', start); point != std::string::npos)
                out[point] = dialect::currentNls().decimal;
            return true;
        }
        [[fallthrough]];
    default: {
        // The bytes as they stand: sqlite3_value_text would first copy a text read from a
        // record to end it with a zero.
        const auto* text = static_cast<const char*>(sqlite3_value_blob(value));
        out.append(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value)));
        return true;
    }
    }
}

std::optional<std::string> textOf(sqlite3_value* value) {
    std::string text;
    if (!appendText(text, value))
        return std::nullopt;
    return text;
}

std::optional<OracleNumber> numberOf(sqlite3_value* value) {
    if (const auto exact = dialect::exactArgument(value))
        return exact->toOracleNumber();
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return OracleNumber::fromInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return OracleNumber::fromDouble(sqlite3_value_double(value));
    default: {
        // A session with a decimal dot reads no comma.
        const std::string text = bytesOf(value);
        if (dialect::currentNls().decimal == ',' || text.find(',') == std::string::npos)
            if (auto number = dialect::parseNumber(text))
                return number;
        throw dialect::DialectError("ORA-01722: número inválido");
    }
    }
}

// Oracle has no empty text: '' is NULL.
void resultText(sqlite3_context* context, const std::string& text) {
    if (text.empty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs body, turning a thrown error into the statement's error.
template <typename Body> void guarded(sqlite3_context* context, Body body) {
    const dialect::NlsScope nls(context);
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

void changeCase(sqlite3_context* context, sqlite3_value* value, bool upper) {
    std::optional<std::string> text = textOf(value);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    bool ascii = true;
    for (char& c : *text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii) {
        resultText(context, *text);
        return;
    }
    const QString unicode = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    resultText(context, (upper ? unicode.toUpper() : unicode.toLower()).toStdString());
}

void upperFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    changeCase(context, argv[0], true);
}

void lowerFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    changeCase(context, argv[0], false);
}

void trimFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const std::optional<std::string> text = textOf(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const size_t first = text->find_first_not_of(' ');
    resultText(context, first == std::string::npos
                            ? std::string()
                            : text->substr(first, text->find_last_not_of(' ') - first + 1));
}

void toCharFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        if (argc == 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            const std::optional<std::string> text = textOf(argv[0]);
            text ? resultText(context, *text) : sqlite3_result_null(context);
            return;
        }
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const std::string format = bytesOf(argv[1]);
        if (dialect::isDateFormat(format))
            resultText(context, dialect::formatDate(sqlite3_value_double(argv[0]), format));
        else
            resultText(context, dialect::formatNumber(*numberOf(argv[0]), format));
    });
}

void toNumberFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        const std::optional<OracleNumber> number = numberOf(argv[0]);
        number ? sqlite3_result_double(context, number->toDouble()) : sqlite3_result_null(context);
    });
}

void toDateFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
            (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
            sqlite3_result_null(context);
            return;
        }
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
            sqlite3_result_double(context, sqlite3_value_double(argv[0]));
            return;
        }
        const std::string format = argc > 1 ? bytesOf(argv[1]) : dialect::currentNls().dateFormat;
        sqlite3_result_double(context, dialect::parseDate(bytesOf(argv[0]), format));
    });
}

void concatFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const dialect::NlsScope nls(context);
    std::string text;
    for (int i = 0; i < argc; ++i)
        appendText(text, argv[i]);
    resultText(context, text);
}

void comparandFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const std::optional<std::int64_t> whole =
        sqlite3_value_type(argv[0]) == SQLITE_FLOAT
            ? dialect::wholeNumber(sqlite3_value_double(argv[0]))
            : std::nullopt;
    if (whole)
        sqlite3_result_int64(context, *whole);
    else
        sqlite3_result_value(context, argv[0]);
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int argc;
    Function function;
};

constexpr Registration kFunctions[] = {
    {"UPPER", 1, upperFunction},
    {"LOWER", 1, lowerFunction},
    {"TRIM", 1, trimFunction},
    {"TO_CHAR", 1, toCharFunction},
    {"TO_CHAR", 2, toCharFunction},
    {"TO_NUMBER", 1, toNumberFunction},
    {"TO_DATE", 1, toDateFunction},
    {"TO_DATE", 2, toDateFunction},
    {dialect::kConcatFunction, -1, concatFunction},
    {dialect::kComparandFunction, 1, comparandFunction},
};

} // namespace

void registerOracleFunctions(sqlite3* db) {
    // The connection's NLS settings, the user data of the functions that read them.
    auto* nls = new dialect::SessionNls;
    dialect::registerSessionNls(db, nls);
    for (const Registration& f : kFunctions) {
        const int rc = sqlite3_create_function_v2(
            db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nls,
            f.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw dialect::DialectError(std::string("Não foi possível registrar a função ") +
                                        f.name + ": " + sqlite3_errmsg(db));
    }
    dialect::registerDecimalFunctions(db);
    dialect::registerTextFunctions(db);
    dialect::registerDateFunctions(db);
    dialect::registerHierarchyFunctions(db);
    dialect::registerGroupKey(db);
    dialect::registerUnionValue(db);
    dialect::refuseDoubleQuotedStrings(db);
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, &error) !=
        SQLITE_OK) {
        const std::string message = error ? error : "PRAGMA case_sensitive_like";
        sqlite3_free(error);
        throw dialect::DialectError(message);
    }
}

} // namespace server
