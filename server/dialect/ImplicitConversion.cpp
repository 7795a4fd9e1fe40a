#include "ImplicitConversion.h"

#include "platform/sql/DialectError.h"
#include "platform/sql/SelectBlock.h"

#include <algorithm>
#include <optional>

namespace server::dialect {

namespace {

bool isKind(const Node& node, TokenKind kind) {
    return !node.group && node.token.kind == kind;
}

bool isArithmetic(const Node& node) {
    return isSymbol(node, "+") || isSymbol(node, "-") || isSymbol(node, "*") || isSymbol(node, "/");
}

bool isComparison(const Node& node) {
    return isSymbol(node, "=") || isSymbol(node, "<>") || isSymbol(node, "!=") ||
           isSymbol(node, "^=") || isSymbol(node, "<") || isSymbol(node, ">") ||
           isSymbol(node, "<=") || isSymbol(node, ">=");
}

// Where an operand of a comparison ends: a keyword, a comma, another comparison or the level's
// end.
bool bounds(const Node& node) {
    return isKeyword(node) || isSymbol(node, ",") || isComparison(node) || isSymbol(node, "||");
}

// Whether seq[begin, end) is a number the text shows: numbers, arithmetic and parentheses of
// such.
bool isNumberOperand(const Seq& seq, size_t begin, size_t end) {
    if (begin >= end)
        return false;
    bool number = false;
    for (size_t i = begin; i < end; ++i) {
        const Node& node = seq[i];
        if (node.group) {
            if (!isNumberOperand(node.children, 0, node.children.size()))
                return false;
            number = true;
        } else if (isKind(node, TokenKind::Number)) {
            number = true;
        } else if (!isArithmetic(node)) {
            return false;
        }
    }
    return number;
}

// (TO_NUMBER('text')): one node in place of the literal.
Node toNumber(Node text) {
    return group({raw("TO_NUMBER"), group({std::move(text)})});
}

// A literal that is part of a DATE, TIMESTAMP or INTERVAL literal.
bool typedLiteral(const Seq& seq, size_t i) {
    return i > 0 && (isWord(seq[i - 1], "DATE") || isWord(seq[i - 1], "TIMESTAMP") ||
                     isWord(seq[i - 1], "INTERVAL"));
}

// Whether the text literal at i is compared with a number shown as such on the other side.
bool comparedWithNumber(const Seq& seq, size_t i) {
    const bool alone =
        (i == 0 || bounds(seq[i - 1])) && (i + 1 == seq.size() || bounds(seq[i + 1]));
    if (!alone)
        return false;
    if (i + 1 < seq.size() && isComparison(seq[i + 1])) {
        size_t end = i + 2;
        while (end < seq.size() && !bounds(seq[end]))
            ++end;
        return isNumberOperand(seq, i + 2, end);
    }
    if (i > 0 && isComparison(seq[i - 1])) {
        size_t begin = i - 1;
        while (begin > 0 && !bounds(seq[begin - 1]))
            --begin;
        return isNumberOperand(seq, begin, i - 1);
    }
    return false;
}

enum class Kind { Unknown, Number, Text, Date };

Kind kindOf(Seq item) {
    takeAlias(item);
    if (item.empty())
        return Kind::Unknown;
    const Node& first = item.front();
    if (item.size() == 1) {
        if (isKind(first, TokenKind::Number))
            return Kind::Number;
        if (isKind(first, TokenKind::String))
            return Kind::Text;
        return Kind::Unknown;
    }
    if (item.size() == 2 && first.token.kind == TokenKind::Name && item[1].group) {
        const std::string name = upperName(first);
        if (name == "TO_CHAR")
            return Kind::Text;
        if (name == "TO_NUMBER" || name == "COUNT")
            return Kind::Number;
        if (name == "TO_DATE")
            return Kind::Date;
    }
    if (std::any_of(item.begin(), item.end(), [](const Node& n) { return isSymbol(n, "||"); }))
        return Kind::Text;
    return Kind::Unknown;
}

bool isSetOperator(const Node& node) {
    return isWord(node, "UNION") || isWord(node, "INTERSECT") || isWord(node, "MINUS") ||
           isWord(node, "EXCEPT");
}

// (TO_CHAR(number)): the text Oracle makes of a number, with the session's decimal character.
Node toChar(Node number) {
    return group({raw("TO_CHAR"), group({std::move(number)})});
}

} // namespace

void typeDecodeResults(Seq& level) {
    for (size_t i = 0; i + 1 < level.size(); ++i) {
        if (!isWord(level[i], "DECODE") || !level[i + 1].group)
            continue;
        std::vector<Seq> arguments = splitCommas(level[i + 1].children);
        if (arguments.size() < 3)
            continue;
        const Seq& first = arguments[2];
        const bool textFirst = first.size() == 1 && (isWord(first.front(), "NULL") ||
                                                     isKind(first.front(), TokenKind::String));
        const bool numberFirst = first.size() == 1 && isKind(first.front(), TokenKind::Number);
        if (!textFirst && !numberFirst)
            continue;
        // The results after the first: every second argument, and the default when there is one.
        std::vector<size_t> results;
        for (size_t at = 4; at < arguments.size(); at += 2)
            results.push_back(at);
        if (arguments.size() % 2 == 0)
            results.push_back(arguments.size() - 1);
        bool changed = false;
        for (const size_t at : results) {
            Seq& result = arguments[at];
            if (result.size() != 1)
                continue;
            if (textFirst && isKind(result.front(), TokenKind::Number)) {
                result = {toChar(std::move(result.front()))};
                changed = true;
            } else if (numberFirst && isKind(result.front(), TokenKind::String)) {
                result = {toNumber(std::move(result.front()))};
                changed = true;
            }
        }
        if (changed)
            level[i + 1].children = joinSeq(arguments, symbol(","));
    }
}

void convertTextLiterals(Seq& level) {
    for (size_t i = 0; i < level.size(); ++i) {
        if (!isKind(level[i], TokenKind::String) || typedLiteral(level, i))
            continue;
        const bool arithmetic = (i > 0 && isArithmetic(level[i - 1])) ||
                                (i + 1 < level.size() && isArithmetic(level[i + 1]));
        if (arithmetic || comparedWithNumber(level, i))
            level[i] = toNumber(std::move(level[i]));
    }
}

void checkSetOperationTypes(const Seq& level) {
    if (level.empty() || !isWord(level.front(), "SELECT") ||
        std::none_of(level.begin(), level.end(), isSetOperator))
        return;
    std::vector<Seq> arms = splitSeq(level, isSetOperator);
    std::vector<Kind> kinds;
    for (Seq& arm : arms) {
        if (!arm.empty() && isWord(arm.front(), "ALL"))
            arm.erase(arm.begin());
        if (arm.empty() || !isWord(arm.front(), "SELECT"))
            return; // a parenthesized arm, or what follows the last one
        const std::vector<Seq> items = selectItems(SelectBlock::parse(arm).select);
        if (kinds.empty())
            kinds.assign(items.size(), Kind::Unknown);
        for (size_t j = 0; j < items.size() && j < kinds.size(); ++j) {
            const Kind kind = kindOf(items[j]);
            if (kind == Kind::Unknown)
                continue;
            if (kinds[j] != Kind::Unknown && kinds[j] != kind)
                throw DialectError("ORA-01790: a expressão deve ter o mesmo tipo de dado da "
                                   "expressão correspondente (coluna " +
                                   std::to_string(j + 1) + ")");
            kinds[j] = kind;
        }
    }
}

} // namespace server::dialect
