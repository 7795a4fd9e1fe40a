#include "SessionNls.h"

#include "platform/sql/DialectError.h"

#include <cctype>
#include <sqlite3.h>

namespace server::dialect {

namespace {

thread_local const SessionNls* current = nullptr;

std::string textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? text : "";
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Oracle SQL Language Reference, ALTER SESSION: NLS_NUMERIC_CHARACTERS is the decimal character
// then the group separator, two different characters, neither a digit nor + - < >. The server
// reads numbers with a comma or a dot for a decimal.
void setNumericCharacters(SessionNls& nls, const std::string& value) {
    if (value.size() != 2 || value[0] == value[1] ||
        value.find_first_of("0123456789+-<>") != std::string::npos)
        throw DialectError("ORA-12705: valor inválido para NLS_NUMERIC_CHARACTERS");
    if ((value[0] != ',' && value[0] != '.') || (value[1] != ',' && value[1] != '.'))
        unsupported("NLS_NUMERIC_CHARACTERS '" + value + "'");
    nls.decimal = value[0];
    nls.group = value[1];
}

void setNls(sqlite3_context* context, int, sqlite3_value** argv) {
    auto& nls = *static_cast<SessionNls*>(sqlite3_user_data(context));
    try {
        const std::string name = textOf(argv[0]);
        const std::string value = textOf(argv[1]);
        if (name == "NLS_NUMERIC_CHARACTERS") {
            setNumericCharacters(nls, value);
        } else if (name == "NLS_DATE_FORMAT") {
            if (!isDateFormat(value))
                throw DialectError("ORA-01821: formato de data não reconhecido");
            formatDate(0, value); // refuses an element the server does not know
            nls.dateFormat = value;
        } else if (name == "NLS_SORT") {
            if (upper(value) != "BINARY")
                unsupported("NLS_SORT " + value + " (o servidor ordena textos por BINARY)");
        } else {
            unsupported("ALTER SESSION SET " + name);
        }
        sqlite3_result_null(context);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

std::string literal(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A string literal's text without its quotes.
} // namespace

const SessionNls& currentNls() {
    static const SessionNls defaults;
    return current ? *current : defaults;
}

NlsScope::NlsScope(sqlite3_context* context) : previous_(current) {
    if (const auto* nls = static_cast<const SessionNls*>(sqlite3_user_data(context)))
        current = nls;
}

NlsScope::~NlsScope() {
    current = previous_;
}

void registerSessionNls(sqlite3* db, SessionNls* nls) {
    if (sqlite3_create_function_v2(
            db, "ORA_SET_NLS", 2, SQLITE_UTF8, nls, setNls, nullptr, nullptr,
            [](void* settings) { delete static_cast<SessionNls*>(settings); }) != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ORA_SET_NLS: ") +
                           sqlite3_errmsg(db));
}

std::string translateAlterSession(const Seq& statement) {
    if (statement.size() < 3 || !isWord(statement[2], "SET"))
        unsupported("ALTER SESSION sem SET");
    std::string sql;
    size_t i = 3;
    while (i < statement.size()) {
        if (i + 2 >= statement.size() || statement[i].group ||
            statement[i].token.kind != TokenKind::Name || !isSymbol(statement[i + 1], "="))
            throw DialectError("ORA-02248: opção inválida para ALTER SESSION");
        const std::string name = upperName(statement[i]);
        const Node& value = statement[i + 2];
        if (value.group ||
            (value.token.kind != TokenKind::String && value.token.kind != TokenKind::Name))
            throw DialectError("ORA-02248: opção inválida para ALTER SESSION");
        if (name != "NLS_NUMERIC_CHARACTERS" && name != "NLS_DATE_FORMAT" && name != "NLS_SORT")
            unsupported("ALTER SESSION SET " + name);
        const std::string text = value.token.kind == TokenKind::String
                                     ? stringValue(value.token.text)
                                     : upperName(value);
        sql += (sql.empty() ? "SELECT " : ", ") + std::string("ORA_SET_NLS(") + literal(name) +
               ", " + literal(text) + ")";
        i += 3;
    }
    if (sql.empty())
        throw DialectError("ORA-02248: opção inválida para ALTER SESSION");
    return sql;
}

} // namespace server::dialect
