#include "OrderByRewrite.h"

#include "GroupKeyRewrite.h"
#include "platform/sql/SelectBlock.h"

#include <algorithm>
#include <optional>

namespace server::dialect {

namespace {

bool endsOrderBy(const Node& node) {
    return isWord(node, "LIMIT") || isWord(node, "OFFSET") || isWord(node, "FOR") ||
           isWord(node, "FETCH") || isWord(node, "ROWS") || isWord(node, "RANGE") ||
           isSymbol(node, ";");
}

Seq withNullOrder(Seq item) {
    if (item.size() >= 2 && isWord(item[item.size() - 2], "NULLS"))
        return item;
    const bool descending = !item.empty() && isWord(item.back(), "DESC");
    item.push_back(word("NULLS"));
    item.push_back(word(descending ? "FIRST" : "LAST"));
    return item;
}

bool hasSetOperator(const Seq& seq) {
    return std::any_of(seq.begin(), seq.end(), [](const Node& n) {
        return isWord(n, "UNION") || isWord(n, "INTERSECT") || isWord(n, "EXCEPT") ||
               isWord(n, "MINUS");
    });
}

// A simple SELECT standing alone in the sequence (no WITH, no compound).
std::optional<SelectBlock> singleSelect(const Seq& seq) {
    if (seq.empty() || !isWord(seq.front(), "SELECT") || hasSetOperator(seq))
        return std::nullopt;
    SelectBlock block = SelectBlock::parse(seq);
    if (!block.select.empty() && block.select.size() > 1 &&
        (isWord(block.select[1], "DISTINCT") || isWord(block.select[1], "UNIQUE")))
        return std::nullopt;
    return block;
}

// Columns, "alias.*" and column aliases only: nothing that aggregates or adds rows.
bool selectsPlainColumns(const Seq& select) {
    return std::all_of(select.begin() + 1, select.end(), [](const Node& n) {
        return !n.group &&
               (n.token.kind == TokenKind::Name || isSymbol(n, ",") || isSymbol(n, ".") ||
                isSymbol(n, "*")) &&
               (!isKeyword(n) || isWord(n, "AS"));
    });
}

// The subquery, its alias, then only LEFT [OUTER] JOIN table [alias] ON (...).
bool onlyLeftJoins(const Seq& from) {
    if (from.size() < 2 || !isSubquery(from[0]) || from[1].group ||
        from[1].token.kind != TokenKind::Name || isKeyword(from[1]))
        return false;
    for (size_t i = 2; i < from.size(); ++i) {
        const Node& node = from[i];
        if (isSymbol(node, ",") || isWord(node, "NATURAL") || isWord(node, "USING"))
            return false;
        if (isWord(node, "JOIN")) {
            const bool left =
                isWord(from[i - 1], "LEFT") ||
                (isWord(from[i - 1], "OUTER") && i >= 3 && isWord(from[i - 2], "LEFT"));
            if (!left)
                return false;
        }
    }
    return from.size() == 2 || isWord(from[2], "LEFT");
}

// An ascending item on a column of the subquery: its name, and whether NULLs come last.
struct OrderKey {
    std::string column;
    bool nullsLast = true;
};

std::optional<OrderKey> orderKey(const Seq& item, const std::string& alias) {
    if (item.empty())
        return std::nullopt;
    const std::string name = upperName(item[0]);
    if (name.rfind(alias + ".", 0) != 0 || name.size() == alias.size() + 1)
        return std::nullopt;
    OrderKey key{name.substr(alias.size() + 1)};
    size_t at = 1;
    if (at < item.size() && isWord(item[at], "ASC"))
        ++at;
    if (at + 2 == item.size() && isWord(item[at], "NULLS")) {
        if (isWord(item[at + 1], "FIRST"))
            key.nullsLast = false;
        else if (!isWord(item[at + 1], "LAST"))
            return std::nullopt;
        at += 2;
    }
    return at == item.size() ? std::optional(key) : std::nullopt;
}

// The expression behind a result column of the subquery, by the column's name.
std::optional<Seq> columnExpression(const Seq& select, const std::string& column) {
    std::optional<Seq> found;
    for (Seq item : selectItems(select)) {
        std::string name;
        if (const std::optional<Node> alias = takeAlias(item))
            name = upperName(*alias);
        else if (item.size() == 1)
            name = lastPart(upperName(item[0]));
        if (name != column)
            continue;
        if (found)
            return std::nullopt; // two columns of that name
        found = std::move(item);
    }
    return found;
}

Seq isNull(const Seq& expression) {
    return {wrapped(expression), word("IS"), word("NULL")};
}

// The grouping's keys in the order's order, then its other keys as written; nothing when the
// order is not on group keys of the subquery.
std::optional<Grouping> groupingInOrder(const SelectBlock& inner,
                                        const std::vector<OrderKey>& keys) {
    std::vector<Seq> groupKeys = splitCommas(*inner.groupBy);
    Grouping grouping;
    std::vector<std::string> used;
    for (const OrderKey& key : keys) {
        const std::optional<Seq> expression = columnExpression(inner.select, key.column);
        if (!expression)
            return std::nullopt;
        const std::string text = render(*expression);
        const bool grouped = std::any_of(groupKeys.begin(), groupKeys.end(),
                                         [&](const Seq& g) { return render(g) == text; });
        if (!grouped)
            return std::nullopt;
        grouping.keys.push_back(*expression);
        grouping.nullsLast.push_back(key.nullsLast ? 'L' : 'F');
        used.push_back(text);
    }
    for (Seq& groupKey : groupKeys)
        if (std::find(used.begin(), used.end(), render(groupKey)) == used.end()) {
            grouping.keys.push_back(std::move(groupKey));
            grouping.nullsLast.push_back('F');
        }
    return grouping;
}

bool mentionsCollate(const Seq& seq) {
    return std::any_of(seq.begin(), seq.end(), [](const Node& node) {
        return isWord(node, "COLLATE") || (node.group && mentionsCollate(node.children));
    });
}

// Each key after its IS NULL where its NULLs come last.
Seq keyByKey(const Grouping& grouping) {
    std::vector<Seq> terms;
    for (size_t i = 0; i < grouping.keys.size(); ++i) {
        if (grouping.nullsLast[i] == 'L')
            terms.push_back(isNull(grouping.keys[i]));
        terms.push_back(grouping.keys[i]);
    }
    return joinSeq(terms, symbol(","));
}

// See the header: one sort for an order over a grouped subquery's keys.
bool sortOnceByGrouping(Seq& seq) {
    std::optional<SelectBlock> outer = singleSelect(seq);
    if (!outer || !outer->from || outer->where || outer->groupBy || outer->having ||
        outer->startWith || outer->connectBy || outer->rest.size() < 3 ||
        !selectsPlainColumns(outer->select) || !onlyLeftJoins(*outer->from))
        return false;
    Node& subquery = outer->from->front();
    std::optional<SelectBlock> inner = singleSelect(subquery.children);
    // A window function would order the grouping's rows its own way.
    if (!inner || !inner->groupBy || !inner->rest.empty() || inner->startWith ||
        std::any_of(inner->select.begin(), inner->select.end(),
                    [](const Node& n) { return isWord(n, "OVER"); }))
        return false;
    const std::string alias = upperName((*outer->from)[1]);
    std::vector<OrderKey> keys;
    for (const Seq& item : splitCommas(Seq(outer->rest.begin() + 2, outer->rest.end()))) {
        const std::optional<OrderKey> key = orderKey(item, alias);
        if (!key)
            return false;
        keys.push_back(*key);
    }
    const std::optional<Grouping> grouping = groupingInOrder(*inner, keys);
    if (!grouping)
        return false;
    // Over a table, SQLite may walk an index in the keys' order instead of sorting; a key with
    // a collation of its own compares otherwise than its bytes.
    const bool overSubquery =
        inner->from && !inner->from->empty() && isSubquery(inner->from->front());
    if (overSubquery && !mentionsCollate(*inner->groupBy))
        groupByOneKey(*inner, *grouping);
    else
        inner->groupBy = keyByKey(*grouping);
    subquery.children = std::move(*inner).toSeq();
    outer->rest.clear();
    seq = std::move(*outer).toSeq();
    return true;
}

} // namespace

void rewriteOrderBy(Seq& seq) {
    if (sortOnceByGrouping(seq))
        return;
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        if (!isWord(seq[i], "ORDER") || !isWord(seq[i + 1], "BY"))
            continue;
        const size_t begin = i + 2;
        size_t end = begin;
        while (end < seq.size() && !endsOrderBy(seq[end]))
            ++end;
        std::vector<Seq> items = splitCommas(
            Seq(std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(begin)),
                std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(end))));
        for (Seq& item : items)
            item = withNullOrder(std::move(item));
        const Seq rewritten = joinSeq(items, symbol(","));
        seq.erase(seq.begin() + begin, seq.begin() + end);
        seq.insert(seq.begin() + begin, rewritten.begin(), rewritten.end());
        i = begin + rewritten.size() - 1;
    }
}

} // namespace server::dialect
