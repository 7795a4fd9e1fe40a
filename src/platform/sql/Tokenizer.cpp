#include "Tokenizer.h"

#include "DialectError.h"

#include <utility>

namespace platform::sql {

namespace {

// ASCII tests of our own: the C library's follow the process locale.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || isDigit(static_cast<char>(c)) || c == '$' || c == '#';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class Scanner {
public:
    explicit Scanner(std::string_view sql) : m_sql(sql) {}

    std::vector<Token> run() {
        m_tokens.reserve(m_sql.size() / 8 + 16);
        while (skipSpaceAndComments())
            m_tokens.push_back(next());
        return std::move(m_tokens);
    }

private:
    char at(size_t offset = 0) const {
        return m_pos + offset < m_sql.size() ? m_sql[m_pos + offset] : '\0';
    }

    // Returns whether any text is left.
    bool skipSpaceAndComments() {
        while (m_pos < m_sql.size()) {
            if (isSpace(at())) {
                ++m_pos;
            } else if (at() == '-' && at(1) == '-') {
                const size_t end = m_sql.find('\n', m_pos);
                m_pos = end == std::string_view::npos ? m_sql.size() : end + 1;
            } else if (at() == '/' && at(1) == '*') {
                const size_t end = m_sql.find("*/", m_pos + 2);
                if (end == std::string_view::npos)
                    throw DialectError("ORA-01742: comentário não terminado corretamente");
                m_pos = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    Token next() {
        const char c = at();
        if (c == '\'')
            return stringLiteral();
        // N'...' (national text, the same text here), q'[...]' and Nq'[...]'.
        const bool national = (c == 'n' || c == 'N');
        if (national && at(1) == '\'') {
            ++m_pos;
            return stringLiteral();
        }
        const size_t q = national ? 1 : 0;
        if ((at(q) == 'q' || at(q) == 'Q') && at(q + 1) == '\'')
            return alternativeQuoting(q + 2);
        if (isNameStart(static_cast<unsigned char>(c)) || c == '"')
            return name();
        if (isDigit(c) || (c == '.' && isDigit(at(1))))
            return number();
        if (c == ':' && isNameChar(static_cast<unsigned char>(at(1))))
            return param();
        return symbol();
    }

    Token stringLiteral() {
        const size_t start = m_pos++;
        for (;;) {
            const size_t quote = m_sql.find('\'', m_pos);
            if (quote == std::string_view::npos)
                throw DialectError("ORA-01756: texto entre aspas não terminado corretamente");
            m_pos = quote + 1;
            if (at() != '\'')
                break;
            ++m_pos;
        }
        return {TokenKind::String, std::string(m_sql.substr(start, m_pos - start)), {}, {}};
    }

    // q'<delimiter>text<closing delimiter>', read as the ordinary literal of the same text.
    Token alternativeQuoting(size_t prefix) {
        m_pos += prefix;
        const char open = at();
        if (open == '\0' || isSpace(open))
            throw DialectError("ORA-01756: texto entre aspas não terminado corretamente");
        const std::string_view pairs = "[]{}<>()";
        const size_t pair = pairs.find(open);
        const char close = pair != std::string_view::npos && pair % 2 == 0 ? pairs[pair + 1] : open;
        const size_t end = m_sql.find(std::string{close, '\''}, m_pos + 1);
        if (end == std::string_view::npos)
            throw DialectError("ORA-01756: texto entre aspas não terminado corretamente");
        std::string text = sql::stringLiteral(m_sql.substr(m_pos + 1, end - m_pos - 1));
        m_pos = end + 2;
        return {TokenKind::String, std::move(text), {}, {}};
    }

    NamePart namePart() {
        if (at() != '"') {
            const size_t start = m_pos;
            while (isNameChar(static_cast<unsigned char>(at())))
                ++m_pos;
            return {std::string(m_sql.substr(start, m_pos - start)), false};
        }
        std::string text;
        ++m_pos;
        for (;;) {
            const size_t quote = m_sql.find('"', m_pos);
            if (quote == std::string_view::npos)
                throw DialectError("ORA-01740: falta aspas duplas no identificador");
            text += m_sql.substr(m_pos, quote - m_pos);
            m_pos = quote + 1;
            if (at() != '"')
                break;
            text += '"';
            ++m_pos;
        }
        if (text.empty())
            throw DialectError("ORA-01741: identificador de tamanho zero inválido");
        return {text, true};
    }

    Token name() {
        Token token{TokenKind::Name, {}, {}, {}};
        token.parts.push_back(namePart());
        while (at() == '.') {
            const char after = at(1);
            if (after == '*') {
                token.parts.push_back({"*", false});
                m_pos += 2;
                break;
            }
            if (!isNameStart(static_cast<unsigned char>(after)) && after != '"')
                break;
            ++m_pos;
            token.parts.push_back(namePart());
        }
        for (const NamePart& part : token.parts) {
            if (!token.text.empty())
                token.text += '.';
            if (part.quoted) {
                token.text += '"';
                for (char ch : part.text)
                    token.text += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                token.text += '"';
            } else {
                token.text += part.text;
            }
        }
        return token;
    }

    Token number() {
        const size_t start = m_pos;
        while (isDigit(at()))
            ++m_pos;
        if (at() == '.' && at(1) != '.') {
            ++m_pos;
            while (isDigit(at()))
                ++m_pos;
        }
        if ((at() == 'e' || at() == 'E') &&
            (isDigit(at(1)) || ((at(1) == '+' || at(1) == '-') && isDigit(at(2))))) {
            m_pos += 2;
            while (isDigit(at()))
                ++m_pos;
        }
        return {TokenKind::Number, std::string(m_sql.substr(start, m_pos - start)), {}, {}};
    }

    Token param() {
        const size_t start = ++m_pos;
        while (isNameChar(static_cast<unsigned char>(at())))
            ++m_pos;
        return {TokenKind::Param, ":" + toUpperAscii(m_sql.substr(start, m_pos - start)), {}, {}};
    }

    Token symbol() {
        static const char* const twoChars[] = {"||", "<>", "!=", "^=", "<=", ">=", ":=", "=>"};
        for (const char* pair : twoChars) {
            if (at() == pair[0] && at(1) == pair[1]) {
                m_pos += 2;
                const std::string text = pair[0] == '^' ? "<>" : pair;
                return {TokenKind::Symbol, text, {}, {}};
            }
        }
        const char c = at();
        static const std::string_view singles = "(),;+-*/=<>.";
        if (singles.find(c) == std::string_view::npos)
            throw DialectError(std::string("ORA-00911: caractere inválido: ") + c);
        ++m_pos;
        return {TokenKind::Symbol, std::string(1, c), {}, {}};
    }

    std::string_view m_sql;
    size_t m_pos = 0;
    std::vector<Token> m_tokens;
};

} // namespace

std::string toUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string stringLiteral(std::string_view text) {
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string stringValue(std::string_view literal) {
    std::string text;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        text += literal[i];
        if (literal[i] == '\'' && literal[i + 1] == '\'')
            ++i;
    }
    return text;
}

std::vector<Token> tokenize(std::string_view sql) {
    return Scanner(sql).run();
}

} // namespace platform::sql
