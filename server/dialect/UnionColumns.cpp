#include "UnionColumns.h"

#include "platform/sql/OracleWords.h"
#include "platform/sql/SelectBlock.h"

#include <algorithm>

namespace server::dialect {

namespace {

bool onlyUnionAll(const Seq& seq) {
    bool union_ = false;
    for (size_t i = 0; i < seq.size(); ++i) {
        if (isWord(seq[i], "INTERSECT") || isWord(seq[i], "EXCEPT") || isWord(seq[i], "MINUS"))
            return false;
        if (isWord(seq[i], "UNION")) {
            if (i + 1 == seq.size() || !isWord(seq[i + 1], "ALL"))
                return false;
            union_ = true;
        }
    }
    return union_;
}

// A node next to which a value may be compared, or taken for a truth value.
bool compares(const Node& node) {
    constexpr const char* kSymbols[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    constexpr const char* kWords[] = {"LIKE", "IN",  "BETWEEN", "IS",  "CASE",
                                      "WHEN", "AND", "OR",      "NOT", "ESCAPE"};
    return std::any_of(std::begin(kSymbols), std::end(kSymbols),
                       [&](const char* s) { return isSymbol(node, s); }) ||
           std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* w) { return isWord(node, w); });
}

bool mentions(const Seq& seq, const std::string& prefix) {
    return std::any_of(seq.begin(), seq.end(), [&](const Node& node) {
        return node.group ? mentions(node.children, prefix) : upperName(node).rfind(prefix, 0) == 0;
    });
}

// Whether an expression names the union's columns (through prefix) only to pass their values on.
bool onlyPassesOn(const Seq& seq, const std::string& prefix) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const Node& node = seq[i];
        if (node.group) {
            if (isSubquery(node) || !onlyPassesOn(node.children, prefix))
                return false;
            // DECODE compares its first argument (it becomes a CASE on it).
            if (i > 0 && isWord(seq[i - 1], "DECODE")) {
                const std::vector<Seq> arguments = splitCommas(node.children);
                if (!arguments.empty() && mentions(arguments.front(), prefix))
                    return false;
            }
            continue;
        }
        if (isSymbol(node, "*"))
            return false;
        if (node.token.kind != TokenKind::Name || isKeyword(node) ||
            (i + 1 < seq.size() && seq[i + 1].group))
            continue;
        const std::string name = upperName(node);
        if (isOracleValueWord(name))
            continue;
        if (name.rfind(prefix, 0) != 0)
            return false; // perhaps a column of the union named without its alias
        if ((i > 0 && compares(seq[i - 1])) || (i + 1 < seq.size() && compares(seq[i + 1])))
            return false;
    }
    return true;
}

void plainColumns(SelectBlock& arm) {
    std::vector<Seq> items = selectItems(arm.select);
    for (Seq& item : items) {
        Seq expression = item;
        std::optional<Node> alias = takeAlias(expression);
        const std::string name =
            expression.size() == 1 ? upperName(expression.front()) : std::string();
        if (name.empty() || isKeyword(expression.front()) || isOracleValueWord(name))
            continue;
        // A column keeps its name.
        item = {symbol("+"), std::move(expression.front()), alias ? *alias : word(lastPart(name))};
    }
    setSelectItems(arm.select, items);
}

} // namespace

void plainUnionColumns(Node& subquery) {
    if (!isSubquery(subquery) || !isWord(subquery.children.front(), "SELECT"))
        return;
    SelectBlock block = SelectBlock::parse(subquery.children);
    if (!block.from || block.from->size() != 2 || !isSubquery(block.from->front()) || block.where ||
        block.groupBy || block.having || block.startWith || block.connectBy ||
        !block.rest.empty() || isKeyword((*block.from)[1]))
        return;
    Node& union_ = block.from->front();
    const std::string alias = upperName((*block.from)[1]);
    if (alias.empty() || !onlyUnionAll(union_.children))
        return;
    for (Seq item : selectItems(block.select)) {
        takeAlias(item);
        if (!onlyPassesOn(item, alias + "."))
            return;
    }
    forEachSelectBlock(union_.children, plainColumns);
    subquery.children = std::move(block).toSeq();
}

} // namespace server::dialect
