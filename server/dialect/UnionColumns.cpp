#include "UnionColumns.h"

#include "platform/sql/DialectError.h"
#include "platform/sql/OracleWords.h"
#include "platform/sql/SelectBlock.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sqlite3.h>
#include <utility>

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

bool isColumn(const Node& node) {
    return !node.group && node.token.kind == TokenKind::Name && !isKeyword(node) &&
           !isOracleValueWord(upperName(node));
}

bool mentions(const Seq& seq, const std::string& name) {
    return std::any_of(seq.begin(), seq.end(), [&](const Node& node) {
        return node.group ? mentions(node.children, name) : upperName(node) == name;
    });
}

bool mentionsStar(const Seq& seq) {
    return std::any_of(seq.begin(), seq.end(), [](const Node& node) {
        return node.group ? mentionsStar(node.children) : isSymbol(node, "*");
    });
}

bool isAggregate(const Node& node, bool summing) {
    return isWord(node, "SUM") || isWord(node, "AVG") || (!summing && isWord(node, "COUNT"));
}

// Whether an expression uses name only inside a worked-out value: never next to a comparison,
// never DECODE's first argument, never in a subquery, never the whole expression.
bool onlyWorksOn(const Seq& seq, const std::string& name) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const Node& node = seq[i];
        if (node.group) {
            if (!mentions(node.children, name))
                continue;
            if (isSubquery(node) || !onlyWorksOn(node.children, name))
                return false;
            if (i > 0 && isWord(seq[i - 1], "DECODE")) {
                const std::vector<Seq> arguments = splitCommas(node.children);
                if (!arguments.empty() && mentions(arguments.front(), name))
                    return false;
            }
            // A lone value in parentheses is the value itself.
            if (node.children.size() == 1 && (i == 0 || !isColumn(seq[i - 1])))
                return false;
        } else if (upperName(node) == name &&
                   ((i > 0 && compares(seq[i - 1])) ||
                    (i + 1 < seq.size() && compares(seq[i + 1])) || seq.size() == 1)) {
            return false;
        }
    }
    return true;
}

// Whether the grouping reads name only as the one argument of SUM, AVG or COUNT.
bool onlySummed(const Seq& seq, const std::string& name) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const Node& node = seq[i];
        if (node.group) {
            const bool summed = i > 0 && isAggregate(seq[i - 1], false) &&
                                node.children.size() == 1 && upperName(node.children[0]) == name;
            if (!summed && mentions(node.children, name) &&
                (isSubquery(node) || !onlySummed(node.children, name)))
                return false;
        } else if (upperName(node) == name) {
            return false;
        }
    }
    return true;
}

// The name a select item gives its column.
std::string itemName(Seq item) {
    if (const std::optional<Node> alias = takeAlias(item))
        return upperName(*alias);
    return item.size() == 1 ? lastPart(upperName(item.front())) : std::string();
}

// The table an alias names in a FROM clause; empty when it names a subquery or nothing.
std::string tableOf(const Seq& from, const std::string& alias) {
    for (size_t i = 0; i < from.size(); ++i) {
        const bool starts = i == 0 || isSymbol(from[i - 1], ",") || isWord(from[i - 1], "JOIN");
        if (!starts || !isColumn(from[i]))
            continue;
        std::string table = upperName(from[i]);
        const bool named = i + 1 < from.size() && isColumn(from[i + 1]);
        if ((named ? upperName(from[i + 1]) : lastPart(table)) == alias)
            return table;
    }
    return {};
}

// The table of a FROM clause that reads one table alone.
std::string onlyTable(const Seq& from) {
    const bool alone = !from.empty() && isColumn(from.front()) &&
                       (from.size() == 1 || (from.size() == 2 && isColumn(from[1])));
    return alone ? upperName(from.front()) : std::string();
}

struct Arm {
    std::vector<Seq> items;
    Seq from;
};

std::vector<Arm> armsOf(Seq& union_) {
    std::vector<Arm> arms;
    forEachSelectBlock(union_, [&](SelectBlock& arm) {
        arms.push_back({selectItems(arm.select), arm.from ? *arm.from : Seq{}});
    });
    return arms;
}

// Whether the union's column j may lose its affinity: the query over the union and the
// grouping over that only work its value out or sum it.
bool passesOnOnly(const std::string& column, const SelectBlock& z, const SelectBlock& grouping,
                  const std::string& zAlias, const std::vector<Seq>& keys,
                  const std::string& unionAlias) {
    const std::string name = unionAlias + "." + column;
    for (Seq item : selectItems(z.select)) {
        const std::string zColumn = itemName(item);
        takeAlias(item);
        if (!mentions(item, name))
            continue;
        if (item.size() != 1) {
            if (!onlyWorksOn(item, name))
                return false;
            continue;
        }
        // Passed on as it is: the grouping may only sum it.
        const std::string passed = zAlias + '.' + zColumn;
        if (zColumn.empty() || std::any_of(keys.begin(), keys.end(),
                                           [&](const Seq& key) { return mentions(key, passed); }))
            return false;
        for (const Seq& read : selectItems(grouping.select))
            if (!onlySummed(read, passed))
                return false;
        if (grouping.having && !onlySummed(*grouping.having, passed))
            return false;
    }
    return true;
}

Seq literalText(const std::string& text) {
    return {raw("'" + text + "'")};
}

// Column j of each arm without its affinity, its values as the first arm's column makes them.
bool stripColumn(std::vector<Arm>& arms, size_t j) {
    Seq first = arms.front().items[j];
    takeAlias(first);
    std::string table;
    std::string column;
    if (first.size() == 1 && isColumn(first.front())) {
        const std::string name = upperName(first.front());
        const size_t dot = name.rfind('.');
        table = dot == std::string::npos ? onlyTable(arms.front().from)
                                         : tableOf(arms.front().from, name.substr(0, dot));
        column = dot == std::string::npos ? name : name.substr(dot + 1);
        if (table.empty())
            return false;
    }
    for (size_t arm = 0; arm < arms.size(); ++arm) {
        Seq& item = arms[arm].items[j];
        const std::string name = itemName(item);
        takeAlias(item);
        if (arm > 0 && !table.empty()) {
            Seq arguments = item;
            append(arguments, Seq{symbol(",")});
            append(arguments, literalText(table));
            append(arguments, Seq{symbol(",")});
            append(arguments, literalText(column));
            item = {raw(kUnionValueFunction), group(std::move(arguments))};
        } else if (item.size() == 1 && isColumn(item.front())) {
            item = {symbol("+"), item.front()};
        }
        if (!name.empty())
            item.push_back(word(name)); // the first arm's names the union's columns
    }
    return true;
}

// A bare column of the first arm, and the table it reads; nothing otherwise.
std::optional<std::pair<std::string, std::string>> firstArmColumn(const std::vector<Arm>& arms,
                                                                  size_t j) {
    Seq first = arms.front().items[j];
    takeAlias(first);
    if (first.size() != 1 || !isColumn(first.front()))
        return std::nullopt;
    const std::string name = upperName(first.front());
    const size_t dot = name.rfind('.');
    const std::string table = dot == std::string::npos
                                  ? onlyTable(arms.front().from)
                                  : tableOf(arms.front().from, name.substr(0, dot));
    if (table.empty())
        return std::nullopt;
    return std::pair{table, name};
}

// A NULL of an arm between the first and the last becomes a NULL with the first arm's column's
// affinity, (SELECT column FROM table alias WHERE 0): the union's column keeps the first arm's
// affinity and the last arm's declared type, its values are the same, and arms that differ only
// by such a NULL no longer keep SQLite from merging the union.
void typeNulls(std::vector<Arm>& arms, size_t j) {
    const auto column = firstArmColumn(arms, j);
    if (!column)
        return;
    const auto& [table, name] = *column;
    const size_t dot = name.rfind('.');
    const std::string alias = dot == std::string::npos ? std::string() : name.substr(0, dot);
    for (size_t arm = 1; arm + 1 < arms.size(); ++arm) {
        Seq& item = arms[arm].items[j];
        Seq value = item;
        const std::optional<Node> itemAlias = takeAlias(value);
        if (value.size() != 1 || !isWord(value.front(), "NULL"))
            continue;
        std::string typed = "(SELECT " + name + " FROM " + table;
        if (!alias.empty())
            typed += " " + alias;
        item = {raw(typed + " WHERE 0)")};
        if (itemAlias)
            item.push_back(*itemAlias);
    }
}

bool isBareColumn(Seq item) {
    takeAlias(item);
    return item.size() == 1 && isColumn(item.front());
}

// The declared type's affinity is REAL (SQLite's rules, in their order).
bool realAffinity(std::string type) {
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    return !has("INT") && !has("CHAR") && !has("CLOB") && !has("TEXT") && !has("BLOB") &&
           (has("REAL") || has("FLOA") || has("DOUB"));
}

// Whether table.column is declared with REAL affinity (a view's column as its view gives it).
bool readsReal(sqlite3* db, const std::string& table, const std::string& column) {
    const size_t dot = table.find('.');
    const std::string schema = dot == std::string::npos ? "main" : table.substr(0, dot);
    const std::string name = dot == std::string::npos ? table : table.substr(dot + 1);
    sqlite3_stmt* stmt = nullptr;
    bool real = false;
    if (sqlite3_prepare_v2(db,
                           "SELECT type FROM pragma_table_info(?1, ?2) WHERE name = ?3 "
                           "COLLATE NOCASE",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, column.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            real = realAffinity(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return real;
}

void unionValue(sqlite3_context* context, int, sqlite3_value** argv) {
    // Worked out once per statement: the table and column are constants.
    const auto* known = static_cast<const bool*>(sqlite3_get_auxdata(context, 2));
    bool real = known ? *known : false;
    if (!known) {
        const auto text = [](sqlite3_value* value) {
            const auto* bytes = sqlite3_value_text(value);
            return std::string(bytes ? reinterpret_cast<const char*>(bytes) : "");
        };
        real = readsReal(sqlite3_context_db_handle(context), text(argv[1]), text(argv[2]));
        sqlite3_set_auxdata(context, 2, new bool(real),
                            [](void* flag) { delete static_cast<bool*>(flag); });
    }
    if (real && sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        sqlite3_result_double(context, static_cast<double>(sqlite3_value_int64(argv[0])));
    else
        sqlite3_result_value(context, argv[0]);
}

} // namespace

void plainUnionColumns(Node& subquery, const SelectBlock& grouping, const std::string& zAlias,
                       const std::vector<Seq>& keys) {
    if (!isSubquery(subquery) || !isWord(subquery.children.front(), "SELECT"))
        return;
    SelectBlock block = SelectBlock::parse(subquery.children);
    if (!block.from || block.from->size() != 2 || !isSubquery(block.from->front()) || block.where ||
        block.groupBy || block.having || block.startWith || block.connectBy ||
        !block.rest.empty() || isKeyword((*block.from)[1]) || mentionsStar(block.select) ||
        mentionsStar(grouping.select))
        return;
    Node& union_ = block.from->front();
    const std::string alias = upperName((*block.from)[1]);
    if (alias.empty() || !onlyUnionAll(union_.children))
        return;
    std::vector<Arm> arms = armsOf(union_.children);
    const size_t width = arms.front().items.size();
    if (std::any_of(arms.begin(), arms.end(),
                    [&](const Arm& a) { return a.items.size() != width; }))
        return;
    bool changed = false;
    for (size_t j = 0; j < width; ++j) {
        const bool bare = std::any_of(arms.begin(), arms.end(),
                                      [&](const Arm& a) { return isBareColumn(a.items[j]); });
        const std::string column = itemName(arms.front().items[j]);
        if (bare && !column.empty() && passesOnOnly(column, block, grouping, zAlias, keys, alias) &&
            stripColumn(arms, j)) {
            changed = true;
        } else if (bare) {
            typeNulls(arms, j);
            changed = true;
        }
    }
    if (!changed)
        return;
    size_t arm = 0;
    forEachSelectBlock(union_.children,
                       [&](SelectBlock& a) { setSelectItems(a.select, arms[arm++].items); });
    subquery.children = std::move(block).toSeq();
}

void registerUnionValue(sqlite3* db) {
    if (sqlite3_create_function_v2(db, kUnionValueFunction, 3,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   unionValue, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ") +
                           kUnionValueFunction + ": " + sqlite3_errmsg(db));
}

} // namespace server::dialect
