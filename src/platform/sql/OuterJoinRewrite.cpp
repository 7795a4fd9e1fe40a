#include "OuterJoinRewrite.h"

#include "DialectError.h"

#include <set>

namespace platform::sql {

namespace {

struct FromItem {
    Seq nodes;
    std::string alias;     // upper case
    std::string tableName; // upper case, empty for a subquery
    std::vector<Seq> joinConditions;
    std::set<size_t> dependsOn;
};

bool isMarker(const Node& node) {
    return node.group && node.children.size() == 1 && isSymbol(node.children.front(), "+");
}

// Subqueries are left out: their markers were rewritten with their own select.
bool hasMarker(const Seq& seq) {
    for (const Node& node : seq)
        if (isMarker(node) || (node.group && !isSubquery(node) && hasMarker(node.children)))
            return true;
    return false;
}

FromItem describe(Seq nodes) {
    if (nodes.empty())
        throw DialectError("ORA-00903: nome de tabela inválido");
    FromItem item{std::move(nodes), {}, {}, {}, {}};
    for (const Node& node : item.nodes)
        if (isWord(node, "JOIN"))
            unsupported("(+) junto de JOIN");
    if (!item.nodes.empty() && !item.nodes.front().group)
        item.tableName = upperName(item.nodes.front());
    const Node& last = item.nodes.back();
    if (item.nodes.size() > 1 && last.token.kind == TokenKind::Name && !isKeyword(last))
        item.alias = upperName(last).empty() ? last.token.parts.back().text : upperName(last);
    else if (!item.tableName.empty())
        item.alias = item.tableName.substr(item.tableName.rfind('.') + 1);
    return item;
}

// The item a column's qualifier names, or npos.
size_t itemOf(const Node& column, const std::vector<FromItem>& items) {
    if (column.token.kind != TokenKind::Name || column.token.parts.size() < 2)
        return std::string::npos;
    const std::string name = upperName(column);
    const std::string qualifier = name.substr(0, name.rfind('.'));
    for (size_t i = 0; i < items.size(); ++i)
        if (qualifier == items[i].alias || qualifier == items[i].tableName)
            return i;
    return std::string::npos;
}

// Removes the markers, noting which items they mark and which items the condition names.
void scanCondition(Seq& seq, const std::vector<FromItem>& items, std::set<size_t>& marked,
                   std::set<size_t>& named) {
    Seq out;
    out.reserve(seq.size());
    for (Node& node : seq) {
        if (isMarker(node)) {
            const size_t item = out.empty() ? std::string::npos : itemOf(out.back(), items);
            if (item == std::string::npos)
                unsupported("(+) em coluna sem o nome ou apelido da tabela");
            marked.insert(item);
            continue;
        }
        if (node.group && !isSubquery(node)) {
            scanCondition(node.children, items, marked, named);
        } else {
            const size_t item = itemOf(node, items);
            if (item != std::string::npos)
                named.insert(item);
        }
        out.push_back(std::move(node));
    }
    seq = std::move(out);
}

bool hasTopLevelOr(const Seq& condition) {
    int caseDepth = 0;
    for (const Node& node : condition) {
        if (isWord(node, "CASE"))
            ++caseDepth;
        else if (isWord(node, "END") && caseDepth > 0)
            --caseDepth;
        else if (caseDepth == 0 && isWord(node, "OR"))
            return true;
    }
    return false;
}

// Top-level AND terms; a top-level OR keeps the whole condition as one term.
std::vector<Seq> conjuncts(Seq where) {
    if (hasTopLevelOr(where))
        return {std::move(where)};
    std::vector<Seq> terms(1);
    bool inBetween = false;
    int caseDepth = 0;
    for (Node& node : where) {
        if (isWord(node, "CASE"))
            ++caseDepth;
        else if (isWord(node, "END") && caseDepth > 0)
            --caseDepth;
        if (caseDepth == 0 && isWord(node, "BETWEEN"))
            inBetween = true;
        if (caseDepth == 0 && isWord(node, "AND")) {
            if (!inBetween) {
                terms.emplace_back();
                continue;
            }
            inBetween = false;
        }
        terms.back().push_back(std::move(node));
    }
    return terms;
}

// Inner items in their order, then each outer item after everything it depends on.
std::vector<size_t> joinOrder(const std::vector<FromItem>& items) {
    std::vector<size_t> order;
    std::set<size_t> placed;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].joinConditions.empty()) {
            order.push_back(i);
            placed.insert(i);
        }
    if (order.empty())
        unsupported("(+) em todas as tabelas da junção");
    while (order.size() < items.size()) {
        bool progressed = false;
        for (size_t i = 0; i < items.size(); ++i) {
            if (placed.count(i))
                continue;
            bool ready = true;
            for (size_t dependency : items[i].dependsOn)
                ready = ready && placed.count(dependency) > 0;
            if (ready) {
                order.push_back(i);
                placed.insert(i);
                progressed = true;
            }
        }
        if (!progressed)
            throw DialectError(
                "ORA-01416: duas tabelas não podem ser unidas externamente uma à outra");
    }
    return order;
}

} // namespace

void rewriteOuterJoins(SelectBlock& block) {
    if (!block.where || !hasMarker(*block.where))
        return;
    if (!block.from)
        unsupported("(+) sem FROM");
    std::vector<FromItem> items;
    for (Seq& nodes : splitCommas(std::move(*block.from)))
        items.push_back(describe(std::move(nodes)));

    std::vector<Seq> remaining;
    for (Seq& term : conjuncts(std::move(*block.where))) {
        if (!hasMarker(term)) {
            remaining.push_back(std::move(term));
            continue;
        }
        if (hasTopLevelOr(term))
            throw DialectError(
                "ORA-01719: operador de junção externa (+) não permitido em operando de OR");
        std::set<size_t> marked;
        std::set<size_t> named;
        scanCondition(term, items, marked, named);
        if (marked.size() != 1)
            throw DialectError(
                "ORA-01468: um predicado pode referenciar apenas uma tabela unida externamente");
        const size_t outer = *marked.begin();
        items[outer].joinConditions.push_back(std::move(term));
        named.erase(outer);
        items[outer].dependsOn.insert(named.begin(), named.end());
    }

    Seq from;
    for (size_t index : joinOrder(items)) {
        FromItem& item = items[index];
        if (item.joinConditions.empty()) {
            if (!from.empty())
                from.push_back(symbol(","));
            append(from, std::move(item.nodes));
            continue;
        }
        from.push_back(word("LEFT"));
        from.push_back(word("JOIN"));
        append(from, std::move(item.nodes));
        from.push_back(word("ON"));
        append(from, joinSeq(item.joinConditions, word("AND")));
    }
    block.from = std::move(from);
    if (remaining.empty())
        block.where.reset();
    else
        block.where = joinSeq(remaining, word("AND"));
}

} // namespace platform::sql
