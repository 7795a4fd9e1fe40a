#include "PostgresRewrites.h"

#include "platform/sql/DialectError.h"

#include <algorithm>
#include <optional>

namespace platform::db::postgres {

using namespace platform::sql;

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool hasLowerCase(const std::string& text) {
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

std::string quotedName(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Oracle folds unquoted names to upper case, PostgreSQL to lower case: a quoted name written
// in upper case names what an unquoted name does, so it is written in lower case.
void lowerQuotedUpperCase(Node& node) {
    bool changed = false;
    for (NamePart& part : node.token.parts)
        if (part.quoted && !hasLowerCase(part.text) && part.text != lowerAscii(part.text)) {
            part.text = lowerAscii(part.text);
            changed = true;
        }
    if (!changed)
        return;
    std::string text;
    for (const NamePart& part : node.token.parts) {
        if (!text.empty())
            text += '.';
        text += part.quoted ? quotedName(part.text) : part.text;
    }
    node.token.text = text;
}

std::optional<std::string> sessionTable(const std::string& upperName) {
    if (upperName == "KORVA.KORVA_SESSION")
        return "pg_temp.korva_session";
    if (upperName == "KORVA.CLAUSULA_IN")
        return "pg_temp.clausula_in";
    return std::nullopt;
}

// SCHEMA.PACKAGE.ROUTINE: PostgreSQL has no packages.
std::string packageRoutine(const Node& node) {
    const auto& parts = node.token.parts;
    const auto part = [](const NamePart& p) { return p.quoted ? p.text : lowerAscii(p.text); };
    return part(parts[0]) + "." + part(parts[1]) + "__" + part(parts[2]);
}

bool isPlainWord(const Node& node) {
    return !node.group && node.token.kind == TokenKind::Name && node.token.parts.size() == 1 &&
           !node.token.parts[0].quoted;
}

Node bareCall(std::string sql, std::string oracleName) {
    Node node = raw(std::move(sql));
    node.token.columnName = std::move(oracleName);
    return node;
}

// ---- DECODE

Node caseOf(std::vector<Seq> arguments) {
    bool plain = true;
    for (size_t i = 1; i + 1 < arguments.size(); i += 2)
        plain = plain && isPlainLiteral(arguments[i]);
    const Node subject = wrapped(std::move(arguments[0]));
    Seq expression{word("CASE")};
    if (plain)
        expression.push_back(subject);
    size_t i = 1;
    for (; i + 1 < arguments.size(); i += 2) {
        expression.push_back(word("WHEN"));
        if (!plain)
            append(expression, {subject, word("IS"), word("NOT"), word("DISTINCT"), word("FROM")});
        expression.push_back(wrapped(std::move(arguments[i])));
        expression.push_back(word("THEN"));
        append(expression, std::move(arguments[i + 1]));
    }
    if (i < arguments.size()) {
        expression.push_back(word("ELSE"));
        append(expression, std::move(arguments[i]));
    }
    expression.push_back(word("END"));
    return group(std::move(expression));
}

// ---- concatenation

bool isArithmetic(const Node& node) {
    return isSymbol(node, "+") || isSymbol(node, "-") || isSymbol(node, "*") ||
           isSymbol(node, "/") || isSymbol(node, "||");
}

size_t caseEnd(const Seq& seq, size_t i) {
    int depth = 0;
    for (; i < seq.size(); ++i) {
        if (isWord(seq[i], "CASE"))
            ++depth;
        else if (isWord(seq[i], "END") && --depth == 0)
            return i + 1;
    }
    return kNone;
}

// The end of the operand starting at i (signs, a value, a name or call, a group, CASE ... END).
size_t operandEnd(const Seq& seq, size_t i) {
    while (i < seq.size() && (isSymbol(seq[i], "-") || isSymbol(seq[i], "+")))
        ++i;
    if (i >= seq.size())
        return kNone;
    const Node& node = seq[i];
    if (node.group)
        return i + 1;
    if (isWord(node, "CASE"))
        return caseEnd(seq, i);
    switch (node.token.kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Param:
        return i + 1;
    case TokenKind::Name:
    case TokenKind::Raw:
        if (isKeyword(node) && !isWord(node, "NULL"))
            return kNone;
        return i + 1 < seq.size() && seq[i + 1].group ? i + 2 : i + 1;
    case TokenKind::Symbol:
        break;
    }
    return kNone;
}

// The end of operands joined by arithmetic or || from i; hasConcat tells whether || joined any.
size_t chainEnd(const Seq& seq, size_t i, bool& hasConcat) {
    size_t end = operandEnd(seq, i);
    hasConcat = false;
    while (end != kNone && end + 1 < seq.size() && isArithmetic(seq[end])) {
        const size_t next = operandEnd(seq, end + 1);
        if (next == kNone)
            break;
        hasConcat = hasConcat || isSymbol(seq[end], "||");
        end = next;
    }
    return end;
}

Node concatenation(Seq chain) {
    const std::vector<Seq> arguments =
        splitSeq(std::move(chain), [](const Node& node) { return isSymbol(node, "||"); });
    Seq concat{word("CONCAT"), group(joinSeq(arguments, symbol(",")))};
    return group({word("NULLIF"), group({group(std::move(concat)), symbol(","), raw("''")})});
}

} // namespace

void rewriteNames(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        Node& node = seq[i];
        if (node.group) {
            rewriteNames(node.children);
            continue;
        }
        if (node.token.kind == TokenKind::String && node.token.text == "''") {
            node = word("NULL");
            continue;
        }
        if (node.token.kind != TokenKind::Name)
            continue;
        const bool called = i + 1 < seq.size() && seq[i + 1].group;
        if (isPlainWord(node) && !called && isWord(node, "SYSDATE")) {
            node = bareCall("oracle.sysdate()", "SYSDATE");
        } else if (isPlainWord(node) && !called && isWord(node, "USER")) {
            // Oracle's USER is the login: SET ROLE never changes it.
            node = bareCall("upper(session_user)", "USER");
        } else if (isPlainWord(node) && called && isWord(node, "NVL")) {
            node = word("COALESCE");
        } else if (isPlainWord(node) && isWord(node, "MINUS")) {
            node = word("EXCEPT");
        } else if (isPlainWord(node) && (isWord(node, "ROWNUM") || isWord(node, "ROWID"))) {
            // PostgreSQL has no such pseudo-column: refused, never sent as a name it lacks.
            unsupported(toUpperAscii(node.token.text));
        } else if (const auto table = sessionTable(upperName(node))) {
            node = raw(*table);
        } else if (node.token.parts.size() == 3 && node.token.parts.back().text != "*") {
            node = raw(packageRoutine(node));
            if (!called) {
                seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(i + 1), group({}));
                ++i;
            }
        } else {
            lowerQuotedUpperCase(node);
        }
    }
}

void nameFromSubqueries(SelectBlock& block, int& subqueryNumber) {
    if (!block.from)
        return;
    Seq& from = *block.from;
    for (size_t i = 0; i < from.size(); ++i) {
        const bool startsItem = i == 0 || isSymbol(from[i - 1], ",") || isWord(from[i - 1], "JOIN");
        if (!startsItem || !isSubquery(from[i]))
            continue;
        const bool named = i + 1 < from.size() && !isSymbol(from[i + 1], ",") &&
                           (!isKeyword(from[i + 1]) || isWord(from[i + 1], "AS"));
        if (!named)
            from.insert(from.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        word("korva_sub_" + std::to_string(++subqueryNumber)));
    }
}

void crossJoinCommas(SelectBlock& block) {
    if (!block.from || std::none_of(block.from->begin(), block.from->end(),
                                    [](const Node& node) { return isWord(node, "JOIN"); }))
        return;
    Seq joined;
    for (Node& node : *block.from) {
        if (isSymbol(node, ","))
            append(joined, {word("CROSS"), word("JOIN")});
        else
            joined.push_back(std::move(node));
    }
    *block.from = std::move(joined);
}

void rewriteDecode(Seq& seq) {
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        if (!isWord(seq[i], "DECODE") || !seq[i + 1].group)
            continue;
        std::vector<Seq> arguments = splitCommas(std::move(seq[i + 1].children));
        if (arguments.size() < 3)
            throw DialectError("ORA-00938: argumentos insuficientes para a função DECODE");
        seq[i] = caseOf(std::move(arguments));
        seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

void rewriteConcatenation(Seq& seq) {
    Seq out;
    size_t i = 0;
    while (i < seq.size()) {
        bool hasConcat = false;
        const size_t end = chainEnd(seq, i, hasConcat);
        if (end == kNone) {
            out.push_back(std::move(seq[i++]));
            continue;
        }
        Seq chain(std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(i)),
                  std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(end)));
        if (hasConcat)
            out.push_back(concatenation(std::move(chain)));
        else
            append(out, std::move(chain));
        i = end;
    }
    seq = std::move(out);
}

} // namespace platform::db::postgres
