#include "SetRole.h"

#include "RoutineRegistry.h"
#include "platform/sql/DialectError.h"
#include "platform/sql/Tokenizer.h"

namespace server::dialect {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (isSpace(text.back()) || text.back() == ';'))
        text.remove_suffix(1);
    return text;
}

// Takes the next blank-separated word off text.
std::string_view nextWord(std::string_view& text) {
    text = trimmed(text);
    size_t end = 0;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    const std::string_view result = text.substr(0, end);
    text.remove_prefix(end);
    return result;
}

// A quoted name or password keeps its spelling; a quote inside it is written twice.
std::string unquoted(std::string_view text, bool upperWhenPlain) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return upperWhenPlain ? toUpperAscii(text) : std::string(text);
    std::string out;
    const std::string_view inner = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return out;
}

} // namespace

std::optional<std::string> translateSetRole(std::string_view sql) {
    std::string_view rest = sql;
    if (toUpperAscii(nextWord(rest)) != "SET" || toUpperAscii(nextWord(rest)) != "ROLE")
        return std::nullopt;
    const std::string_view role = nextWord(rest);
    const std::string upperRole = toUpperAscii(role);
    if (role.empty() || upperRole == "NONE" || upperRole == "ALL" ||
        role.find(',') != std::string_view::npos)
        unsupported("SET ROLE sem um papel identificado");
    std::string password = "NULL";
    if (!trimmed(rest).empty()) {
        if (toUpperAscii(nextWord(rest)) != "IDENTIFIED" || toUpperAscii(nextWord(rest)) != "BY")
            unsupported("SET ROLE sem IDENTIFIED BY");
        const std::string_view secret = trimmed(rest);
        if (secret.empty())
            throw DialectError("ORA-01979: senha ausente ou inválida para o papel " +
                               unquoted(role, true));
        // Oracle's quoted names hold no '"': a doubled one ends the name and starts another.
        if (secret.size() > 2 && secret.front() == '"' &&
            secret.substr(1, secret.size() - 2).find('"') != std::string_view::npos)
            throw DialectError("ORA-00933: comando SQL não encerrado adequadamente: a senha do "
                               "papel não pode conter aspas duplas (\")");
        password = stringLiteral(unquoted(secret, false));
    }
    return "SELECT \"" + std::string(kSetRoleFunction) + "\"(" +
           stringLiteral(unquoted(role, true)) + ", " + password + ")";
}

} // namespace server::dialect
