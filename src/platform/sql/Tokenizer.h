#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::sql {

enum class TokenKind {
    Name,   // identifier or dotted name, parts plain or double-quoted
    Number, // numeric literal
    String, // '...' literal, quotes and '' escapes kept
    Param,  // :NAME or :1, the name folded to upper case
    Symbol, // punctuation and operators
    Raw     // SQL produced by a rewrite, emitted as it stands
};

struct NamePart {
    std::string text; // without the quotes
    bool quoted = false;
};

struct Token {
    TokenKind kind = TokenKind::Symbol;
    std::string text;            // the SQL to emit
    std::vector<NamePart> parts; // Name only
    std::string columnName;      // Raw calls of a bare pseudo-column or routine: Oracle's name
};

// Splits Oracle SQL into tokens; comments are dropped. Throws DialectError on text it cannot
// read (an unterminated string, quoted name or comment, a character outside the language).
std::vector<Token> tokenize(std::string_view sql);

std::string toUpperAscii(std::string_view text);

// text as an Oracle string literal ('text'), inner single quotes doubled.
std::string stringLiteral(std::string_view text);
// The text a string literal stands for: 'it''s' is it's.
std::string stringValue(std::string_view literal);

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
