#include "SqlTree.h"

#include "DialectError.h"

#include <algorithm>
#include <array>

namespace platform::sql {

namespace {

constexpr std::array kKeywords = {
    "ALL",       "AND",    "ANY",    "AS",     "ASC",      "BEGIN",  "BETWEEN", "BY",     "CASE",
    "CONNECT",   "CROSS",  "DELETE", "DESC",   "DISTINCT", "ELSE",   "END",     "ESCAPE", "EXCEPT",
    "EXISTS",    "FOR",    "FROM",   "FULL",   "GROUP",    "HAVING", "IN",      "INNER",  "INSERT",
    "INTERSECT", "INTO",   "IS",     "JOIN",   "LEFT",     "LIKE",   "LIMIT",   "MINUS",  "NATURAL",
    "NOCYCLE",   "NOT",    "NULLS",  "OFFSET", "ON",       "OR",     "ORDER",   "OUTER",  "PRIOR",
    "RIGHT",     "SELECT", "SET",    "SOME",   "START",    "THEN",   "UNION",   "UNIQUE", "UPDATE",
    "USING",     "VALUES", "WHEN",   "WHERE",  "WITH"};

Node leaf(TokenKind kind, std::string text) {
    Node node;
    node.token.kind = kind;
    node.token.text = std::move(text);
    return node;
}

// Deeper nesting than any real statement has; the bound keeps every recursive pass of the
// adapter (and SQLite's own parser) within the stack.
constexpr int kMaxDepth = 128;

size_t fill(const std::vector<Token>& tokens, size_t at, Seq& into, int depth) {
    const bool nested = depth > 0;
    if (depth > kMaxDepth)
        unsupported("mais de " + std::to_string(kMaxDepth) + " níveis de parênteses");
    while (at < tokens.size()) {
        const Token& token = tokens[at++];
        if (token.kind == TokenKind::Symbol && token.text == ")") {
            if (!nested)
                throw DialectError("ORA-00933: comando SQL não terminado corretamente: ')' a mais");
            return at;
        }
        if (token.kind == TokenKind::Symbol && token.text == "(") {
            Node node;
            node.group = true;
            at = fill(tokens, at, node.children, depth + 1);
            into.push_back(std::move(node));
            continue;
        }
        Node node;
        node.token = token;
        into.push_back(std::move(node));
    }
    if (nested)
        throw DialectError("ORA-00907: falta o parêntese direito");
    return at;
}

// A name that calls what follows it: a function name glued to its argument group.
bool gluesToGroup(const Node& node) {
    return !node.group &&
           (node.token.kind == TokenKind::Name || node.token.kind == TokenKind::Raw) &&
           !isKeyword(node);
}

} // namespace

Seq buildTree(const std::vector<Token>& tokens) {
    Seq seq;
    fill(tokens, 0, seq, 0);
    return seq;
}

void renderInto(const Seq& seq, std::string& out) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const Node& node = seq[i];
        const bool glued =
            i == 0 || isSymbol(node, ",") || (node.group && gluesToGroup(seq[i - 1]));
        if (!glued)
            out += ' ';
        if (node.group) {
            out += '(';
            renderInto(node.children, out);
            out += ')';
        } else {
            out += node.token.text;
        }
    }
}

std::string render(const Seq& seq) {
    std::string out;
    renderInto(seq, out);
    return out;
}

Node word(std::string text) {
    Node node = leaf(TokenKind::Name, text);
    node.token.parts.push_back({std::move(text), false});
    return node;
}

Node symbol(std::string text) {
    return leaf(TokenKind::Symbol, std::move(text));
}

Node raw(std::string text) {
    return leaf(TokenKind::Raw, std::move(text));
}

Node group(Seq children) {
    Node node;
    node.group = true;
    node.children = std::move(children);
    return node;
}

bool isWord(const Node& node, std::string_view upperWord) {
    if (node.group || node.token.kind != TokenKind::Name || node.token.parts.size() != 1 ||
        node.token.parts[0].quoted)
        return false;
    const std::string& text = node.token.parts[0].text;
    if (text.size() != upperWord.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upperWord[i])
            return false;
    }
    return true;
}

bool isSymbol(const Node& node, std::string_view text) {
    return !node.group && node.token.kind == TokenKind::Symbol && node.token.text == text;
}

bool isKeyword(const Node& node) {
    if (node.group || node.token.kind != TokenKind::Name || node.token.parts.size() != 1 ||
        node.token.parts[0].quoted)
        return false;
    return std::any_of(kKeywords.begin(), kKeywords.end(),
                       [&](const char* keyword) { return isWord(node, keyword); });
}

bool endsOperand(const Node& node) {
    if (node.group)
        return true;
    switch (node.token.kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Param:
    case TokenKind::Raw:
        return true;
    case TokenKind::Name:
        return !isKeyword(node) || isWord(node, "END");
    case TokenKind::Symbol:
        return false;
    }
    return false;
}

bool isSubquery(const Node& node) {
    return node.group && !node.children.empty() &&
           (isWord(node.children.front(), "SELECT") || isWord(node.children.front(), "WITH"));
}

std::string lastPart(const std::string& dottedName) {
    return dottedName.substr(dottedName.rfind('.') + 1);
}

std::string upperName(const Node& node) {
    if (node.group || node.token.kind != TokenKind::Name)
        return {};
    std::string name;
    for (const NamePart& part : node.token.parts) {
        if (part.quoted && toUpperAscii(part.text) != part.text)
            return {};
        if (!name.empty())
            name += '.';
        name += toUpperAscii(part.text);
    }
    return name;
}

std::vector<Seq> splitSeq(Seq seq, const std::function<bool(const Node&)>& isSeparator) {
    std::vector<Seq> parts(1);
    for (Node& node : seq) {
        if (isSeparator(node))
            parts.emplace_back();
        else
            parts.back().push_back(std::move(node));
    }
    return parts;
}

std::vector<Seq> splitCommas(Seq seq) {
    return splitSeq(std::move(seq), [](const Node& node) { return isSymbol(node, ","); });
}

Seq joinSeq(const std::vector<Seq>& parts, const Node& separator) {
    Seq joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined.push_back(separator);
        append(joined, parts[i]);
    }
    return joined;
}

Node wrapped(const Seq& expression) {
    return expression.size() == 1 ? expression.front() : group(expression);
}

Node wrapped(Seq&& expression) {
    return expression.size() == 1 ? std::move(expression.front()) : group(std::move(expression));
}

void append(Seq& to, const Seq& from) {
    to.insert(to.end(), from.begin(), from.end());
}

void append(Seq& to, Seq&& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

void forEachSeqBottomUp(Seq& seq, const std::function<void(Seq&)>& visit) {
    for (Node& node : seq)
        if (node.group)
            forEachSeqBottomUp(node.children, visit);
    visit(seq);
}

bool isPlainLiteral(const Seq& expression) {
    const auto literal = [](const Node& node) {
        return !node.group &&
               (node.token.kind == TokenKind::Number || node.token.kind == TokenKind::String);
    };
    if (expression.size() == 1)
        return literal(expression.front());
    return expression.size() == 2 && isSymbol(expression.front(), "-") &&
           expression.back().token.kind == TokenKind::Number;
}

std::string constructName(const Node& node) {
    if (node.group)
        return "(";
    return node.token.kind == TokenKind::Name ? toUpperAscii(node.token.text) : node.token.text;
}

} // namespace platform::sql
