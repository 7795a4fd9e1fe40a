#include "GroupKeyRewrite.h"

#include "GroupKey.h"
#include "UnionColumns.h"
#include "platform/sql/OracleWords.h"

#include <algorithm>
#include <optional>

namespace server::dialect {

namespace {

constexpr const char* kKeyColumn = "ORA_GRUPO";

Seq keyCall(const Grouping& grouping) {
    std::vector<Seq> arguments{Seq{raw("'" + grouping.nullsLast + "'")}};
    arguments.insert(arguments.end(), grouping.keys.begin(), grouping.keys.end());
    return {raw(kGroupKeyFunction), group(joinSeq(arguments, symbol(",")))};
}

bool isAggregate(const Node& node) {
    return isWord(node, "SUM") || isWord(node, "COUNT") || isWord(node, "AVG") ||
           isWord(node, "MIN") || isWord(node, "MAX");
}

// The block's expressions as they read the key's subquery: key columns outside aggregates from
// the key, the other columns noted to be passed through.
class KeyReader {
public:
    KeyReader(std::string alias, const std::vector<Seq>& keys) : alias_(std::move(alias)) {
        for (const Seq& key : keys)
            keyNames_.push_back(key.size() == 1 ? upperName(key.front()) : std::string());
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

private:
    bool readColumn(Node& node, bool inAggregate) {
        const std::string name = upperName(node);
        if (isOracleValueWord(name) || isOracleType(name))
            return true;
        const std::string prefix = alias_ + ".";
        if (name.rfind(prefix, 0) != 0 || name.find('.', prefix.size()) != std::string::npos)
            return false;
        const std::string column = name.substr(prefix.size());
        if (column.empty() || column == kKeyColumn)
            return false;
        const auto key = std::find(keyNames_.begin(), keyNames_.end(), name);
        if (!inAggregate && key != keyNames_.end()) {
            node = raw(std::string(kGroupPartFunction) + "(" + alias_ + "." + kKeyColumn + ", " +
                       std::to_string(key - keyNames_.begin() + 1) + ")");
        } else if (std::find(columns_.begin(), columns_.end(), column) == columns_.end()) {
            columns_.push_back(column);
        }
        return true;
    }

    std::string alias_;
    std::vector<std::string> keyNames_;
    std::vector<std::string> columns_;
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

// (SELECT key ORA_GRUPO, alias.c1, … FROM (subquery) alias LIMIT -1 OFFSET 0) alias: the OFFSET
// keeps SQLite from flattening it into the grouping, which would make the key an expression
// again and carry every column it reads through the sorter.
Seq keySubquery(const Grouping& grouping, const std::string& alias,
                const std::vector<std::string>& columns, Seq from) {
    Seq select{word("SELECT")};
    append(select, keyCall(grouping));
    select.push_back(raw(kKeyColumn));
    for (const std::string& column : columns) {
        select.push_back(symbol(","));
        select.push_back(raw(alias + "." + column));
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
        KeyReader reader(alias, grouping.keys);
        if (readsThroughKey(rewritten, reader)) {
            Seq keyed = from;
            plainUnionColumns(keyed.front());
            rewritten.from = keySubquery(grouping, alias, reader.columns(), std::move(keyed));
            rewritten.groupBy = Seq{raw(alias + "." + kKeyColumn)};
            block = std::move(rewritten);
            return;
        }
    }
    block.groupBy = keyCall(grouping);
}

} // namespace server::dialect
