#include "GroupKeyRewrite.h"

#include "GroupKey.h"
#include "UnionColumns.h"
#include "platform/sql/OracleWords.h"

#include <algorithm>
#include <optional>

namespace server::dialect {

namespace {

constexpr const char* kKeyColumn = "ORA_GRUPO";
constexpr const char* kRealsColumn = "ORA_REAIS";
// The keys whose storage class a mask can hold (GroupKey.h).
constexpr size_t kMaskedKeys = 63;

Seq keyCall(const Grouping& grouping) {
    std::vector<Seq> arguments{Seq{raw("'" + grouping.nullsLast + "'")}};
    arguments.insert(arguments.end(), grouping.keys.begin(), grouping.keys.end());
    return {raw(kGroupKeyFunction), group(joinSeq(arguments, symbol(",")))};
}

bool isAggregate(const Node& node) {
    return isWord(node, "SUM") || isWord(node, "COUNT") || isWord(node, "AVG") ||
           isWord(node, "MIN") || isWord(node, "MAX");
}

// Right after the key in the same select list: it reads what the key's call saw.
Seq realsCall() {
    return {raw(kGroupRealsFunction), group({})};
}

bool hasSetOperator(const Seq& seq) {
    return std::any_of(seq.begin(), seq.end(), [](const Node& n) {
        return isWord(n, "UNION") || isWord(n, "INTERSECT") || isWord(n, "EXCEPT") ||
               isWord(n, "MINUS");
    });
}

bool mentionsCollate(const Seq& seq) {
    return std::any_of(seq.begin(), seq.end(), [](const Node& node) {
        return isWord(node, "COLLATE") || (node.group && mentionsCollate(node.children));
    });
}

// Whether an expression's value is worked out (a call, a CASE, arithmetic, a literal, a
// parameter): SQLite gives it no affinity and no declared type, as it gives none to the value
// read back from the key. A column, a column in parentheses or a CAST has them.
bool workedOut(const Seq& expression) {
    if (expression.empty() || expression.front().group || isWord(expression.front(), "CAST") ||
        mentionsCollate(expression))
        return false;
    const Node& first = expression.front();
    return expression.size() > 1 || first.token.kind != TokenKind::Name || isKeyword(first);
}

bool onlyUnionAll(const Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i)
        if (isWord(seq[i], "INTERSECT") || isWord(seq[i], "EXCEPT") || isWord(seq[i], "MINUS") ||
            (isWord(seq[i], "UNION") && (i + 1 == seq.size() || !isWord(seq[i + 1], "ALL"))))
            return false;
    return true;
}

// The name a select item gives its column; the item loses its alias.
std::string itemName(Seq& item) {
    if (const std::optional<Node> alias = takeAlias(item))
        return upperName(*alias);
    return item.size() == 1 ? lastPart(upperName(item.front())) : std::string();
}

// The columns of a UNION ALL that every arm works out: the union's column then has no affinity
// and no declared type either.
std::vector<std::string> workedOutUnionColumns(const Node& union_) {
    if (!isSubquery(union_) || !onlyUnionAll(union_.children))
        return {};
    std::vector<std::vector<Seq>> arms;
    Seq copy = union_.children;
    forEachSelectBlock(copy, [&](SelectBlock& arm) { arms.push_back(selectItems(arm.select)); });
    std::vector<std::string> columns;
    for (size_t j = 0; !arms.empty() && j < arms.front().size(); ++j) {
        Seq first = arms.front()[j];
        const std::string name = itemName(first);
        const bool all = std::all_of(arms.begin(), arms.end(), [&](std::vector<Seq> items) {
            if (items.size() != arms.front().size())
                return false;
            takeAlias(items[j]);
            return workedOut(items[j]);
        });
        if (all && !name.empty())
            columns.push_back(name);
    }
    return columns;
}

// The columns of "(subquery) alias" whose values are worked out, there or in every arm of a
// UNION ALL it reads alone.
std::vector<std::string> workedOutColumns(const Node& subquery) {
    std::vector<std::string> columns;
    if (!isSubquery(subquery) || !isWord(subquery.children.front(), "SELECT") ||
        hasSetOperator(subquery.children))
        return columns;
    const SelectBlock block = SelectBlock::parse(subquery.children);
    std::vector<std::string> unionColumns;
    std::string unionAlias;
    if (block.from && block.from->size() == 2 && !isKeyword((*block.from)[1])) {
        unionColumns = workedOutUnionColumns(block.from->front());
        unionAlias = upperName((*block.from)[1]) + ".";
    }
    for (Seq item : selectItems(block.select)) {
        const std::string name = itemName(item);
        const std::string read =
            item.size() == 1 && !item.front().group ? upperName(item.front()) : std::string();
        const bool fromUnion = !unionAlias.empty() && read.rfind(unionAlias, 0) == 0 &&
                               std::find(unionColumns.begin(), unionColumns.end(),
                                         read.substr(unionAlias.size())) != unionColumns.end();
        if (!name.empty() && (workedOut(item) || fromUnion))
            columns.push_back(name);
    }
    return columns;
}

// The block's expressions as they read the key's subquery: key columns outside aggregates from
// the key, the other columns noted to be passed through.
class KeyReader {
public:
    // Only keys that are worked-out columns of the subquery are read back from the key.
    KeyReader(std::string alias, const std::vector<Seq>& keys,
              const std::vector<std::string>& workedOut)
        : alias_(std::move(alias)) {
        for (const Seq& key : keys) {
            const std::string name = key.size() == 1 ? upperName(key.front()) : std::string();
            const bool readBack =
                keyNames_.size() < kMaskedKeys && name.rfind(alias_ + ".", 0) == 0 &&
                std::find(workedOut.begin(), workedOut.end(), name.substr(alias_.size() + 1)) !=
                    workedOut.end();
            keyNames_.push_back(readBack ? name : std::string());
        }
    }

    // False when a name may be a column not read through the alias, or a subquery is met.
    bool rewrite(Seq& seq, bool inAggregate) {
        for (size_t i = 0; i < seq.size(); ++i) {
            Node& node = seq[i];
            const bool call = i + 1 < seq.size() && seq[i + 1].group;
            if (node.group) {
                if (isSubquery(node) ||
                    !rewrite(node.children, inAggregate || (i > 0 && isAggregate(seq[i - 1]))))
                    return false;
            } else if (node.token.kind == TokenKind::Raw) {
                if (!call)
                    return false;
            } else if (node.token.kind == TokenKind::Name && !call && !isKeyword(node) &&
                       !readColumn(node, inAggregate)) {
                return false;
            }
        }
        return true;
    }

    const std::vector<std::string>& columns() const { return columns_; }
    bool readsBack() const { return readsBack_; }

private:
    bool readColumn(Node& node, bool inAggregate) {
        const std::string name = upperName(node);
        if (isOracleValueWord(name) || isOracleType(name))
            return true;
        const std::string prefix = alias_ + ".";
        if (name.rfind(prefix, 0) != 0 || name.find('.', prefix.size()) != std::string::npos)
            return false;
        const std::string column = name.substr(prefix.size());
        if (column.empty() || column == kKeyColumn || column == kRealsColumn)
            return false;
        const auto key = std::find(keyNames_.begin(), keyNames_.end(), name);
        if (!inAggregate && key != keyNames_.end()) {
            readsBack_ = true;
            node = raw(std::string(kGroupPartFunction) + "(" + alias_ + "." + kKeyColumn + ", " +
                       std::to_string(key - keyNames_.begin() + 1) + ", " + alias_ + "." +
                       kRealsColumn + ")");
        } else if (std::find(columns_.begin(), columns_.end(), column) == columns_.end()) {
            columns_.push_back(column);
        }
        return true;
    }

    std::string alias_;
    std::vector<std::string> keyNames_;
    std::vector<std::string> columns_;
    bool readsBack_ = false;
};

bool readsThroughKey(SelectBlock& block, KeyReader& reader) {
    std::vector<Seq> items = selectItems(block.select);
    for (Seq& item : items) {
        std::optional<Node> alias = takeAlias(item);
        // A column keeps its name when read back from the key.
        if (!alias && item.size() == 1 && item.front().token.kind == TokenKind::Name) {
            alias = word(lastPart(upperName(item.front())));
        }
        if (!reader.rewrite(item, false))
            return false;
        if (alias)
            item.push_back(*alias);
    }
    if (block.having && !reader.rewrite(*block.having, false))
        return false;
    setSelectItems(block.select, items);
    return true;
}

// (SELECT key ORA_GRUPO[, reals ORA_REAIS], alias.c1, … FROM (subquery) alias LIMIT -1 OFFSET 0)
// alias: the OFFSET keeps SQLite from flattening it into the grouping, which would make the key
// an expression again and carry every column it reads through the sorter.
Seq keySubquery(const Grouping& grouping, const std::string& alias, const KeyReader& reader,
                Seq from) {
    Seq select{word("SELECT")};
    append(select, keyCall(grouping));
    select.push_back(raw(kKeyColumn));
    if (reader.readsBack()) {
        select.push_back(symbol(","));
        append(select, realsCall());
        select.push_back(raw(kRealsColumn));
    }
    const std::vector<std::string>& columns = reader.columns();
    for (const std::string& column : columns) {
        select.push_back(symbol(","));
        select.push_back(raw(alias + '.' + column));
    }
    select.push_back(word("FROM"));
    append(select, std::move(from));
    select.push_back(raw("LIMIT -1 OFFSET 0"));
    return {group(std::move(select)), raw(alias)};
}

} // namespace

void groupByOneKey(SelectBlock& block, const Grouping& grouping) {
    const Seq& from = *block.from;
    const std::string alias = from.size() == 2 && !isKeyword(from[1]) ? upperName(from[1]) : "";
    if (!alias.empty() && alias.find('.') == std::string::npos && !block.where) {
        SelectBlock rewritten = block;
        Seq keyed = from;
        plainUnionColumns(keyed.front(), block, alias, grouping.keys);
        KeyReader reader(alias, grouping.keys, workedOutColumns(keyed.front()));
        if (readsThroughKey(rewritten, reader)) {
            rewritten.from = keySubquery(grouping, alias, reader, std::move(keyed));
            rewritten.groupBy = Seq{raw(alias + "." + kKeyColumn)};
            block = std::move(rewritten);
            return;
        }
    }
    block.groupBy = keyCall(grouping);
}

} // namespace server::dialect
