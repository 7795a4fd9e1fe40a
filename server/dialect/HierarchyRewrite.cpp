#include "HierarchyRewrite.h"

#include "platform/sql/ConnectByRewrite.h"
#include "platform/sql/DialectError.h"

namespace server::dialect {

namespace {

// The walk's own columns, next to the table's.
const char* const kLevel = "ORA_LEVEL";
const char* const kRowid = "ORA_ROWID";
const char* const kRows = "ORA_ROWS"; // "/id/id/.../": the row identifiers from the root
const char* const kCycle = "ORA_CYCLE";
const char* const kWalk = "ORA_H";

using namespace platform::sql::hierarchy;

// SYS_CONNECT_BY_PATH(expression, separator) calls, each read from a column of the walk.
struct Path {
    Seq expression;
    Seq separator;
};

class BlockColumns {
public:
    explicit BlockColumns(std::vector<Path>& paths) : m_paths(paths) {}

    // LEVEL and SYS_CONNECT_BY_PATH in a clause of the block read the walk's columns.
    void rewrite(Seq& seq) {
        for (size_t i = 0; i < seq.size(); ++i) {
            Node& node = seq[i];
            const bool called = i + 1 < seq.size() && seq[i + 1].group;
            if (node.group) {
                if (!isSubquery(node))
                    rewrite(node.children);
            } else if (isWord(node, "LEVEL") && !called) {
                node = raw(std::string(kWalk) + "." + kLevel);
            } else if (isWord(node, "SYS_CONNECT_BY_PATH") && called) {
                std::vector<Seq> arguments = splitCommas(seq[i + 1].children);
                if (arguments.size() != 2 || arguments[0].empty() || arguments[1].empty())
                    throw DialectError("ORA-00909: número inválido de argumentos: "
                                       "SYS_CONNECT_BY_PATH");
                // Each path is written twice in the walk: a nested walk would double per level.
                if (hasWord(arguments[0], "SELECT") || hasWord(arguments[1], "SELECT"))
                    unsupported("subconsulta em SYS_CONNECT_BY_PATH");
                m_paths.push_back({std::move(arguments[0]), std::move(arguments[1])});
                node = raw(std::string(kWalk) + ".ORA_PATH_" + std::to_string(m_paths.size()));
                seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i + 1));
            }
        }
    }

private:
    std::vector<Path>& m_paths;
};

struct Source {
    Seq table;
    std::string alias;
};

Source sourceOf(const SelectBlock& block) {
    const std::vector<Seq> items = block.from ? splitCommas(*block.from) : std::vector<Seq>{};
    if (items.size() != 1 || hasWord(items.front(), "JOIN"))
        unsupported("CONNECT BY sobre mais de uma tabela");
    Source source{items.front(), {}};
    Seq& table = source.table;
    if (table.empty())
        throw DialectError("ORA-00903: nome de tabela inválido antes de CONNECT BY");
    const Node& last = table.back();
    if (table.size() == 1 && isSubquery(table.front()))
        unsupported("CONNECT BY sobre subconsulta sem apelido");
    if (table.size() > 1 && isPlainName(last)) {
        source.alias = last.token.text;
        table.pop_back();
        if (table.size() > 1 && isWord(table.back(), "AS"))
            table.pop_back();
    } else if (table.size() == 1 && isPlainName(table.front())) {
        source.alias = table.front().token.parts.back().text;
    } else {
        throw DialectError("ORA-00903: nome de tabela inválido antes de CONNECT BY");
    }
    if (table.size() != 1 || !isPlainName(table.front()))
        unsupported("CONNECT BY sobre subconsulta (o servidor de teste percorre tabelas)");
    return source;
}

// * and table.* of the block: the table's columns, not the walk's.
void starsOfTheTable(Seq& select, const std::string& alias) {
    std::vector<Seq> items = selectItems(select);
    for (Seq& item : items) {
        const size_t at =
            !item.empty() && (isWord(item.front(), "DISTINCT") || isWord(item.front(), "UNIQUE") ||
                              isWord(item.front(), "ALL"))
                ? 1
                : 0;
        if (item.size() == at + 1 && isSymbol(item[at], "*"))
            item[at] = word(alias + ".*");
    }
    setSelectItems(select, items);
}

class Walk {
public:
    Walk(const Source& source, std::string cte, bool noCycle)
        : m_source(source), m_cte(std::move(cte)), m_noCycle(noCycle) {}

    // WITH RECURSIVE cte AS (roots UNION ALL children ORDER BY level DESC) SELECT * FROM cte.
    Seq build(const std::optional<Seq>& startWith, const Seq& connect,
              const std::vector<Path>& paths) const {
        const std::string& a = m_source.alias;
        const std::string rowid = a + ".rowid";
        Seq roots = rowsOf({rowid, "1", "'/' || " + rowid + " || '/'", "0"}, paths,
                           [](size_t) { return Seq{}; });
        if (startWith) {
            Seq start = *startWith;
            replaceLevel(start, "1");
            roots.push_back(word("WHERE"));
            append(roots, std::move(start));
        }
        const std::string seen = "INSTR(" + m_cte + "." + kRows + ", '/' || " + rowid + " || '/')";
        Seq children =
            rowsOf({rowid, m_cte + "." + kLevel + " + 1",
                    m_cte + "." + kRows + " || " + rowid + " || '/'", seen + " > 0"},
                   paths, [this](size_t k) {
                       return Seq{raw(m_cte + ".ORA_PATH_" + std::to_string(k)), symbol("||")};
                   });
        append(children, {word("JOIN"), word(m_cte), word("ON")});
        append(children, connect);
        append(children, {word("WHERE"), raw(m_cte + "." + kCycle + " = 0")});
        if (m_noCycle)
            append(children, {word("AND"), raw(seen + " = 0")});

        Seq body = std::move(roots);
        append(body, {word("UNION"), word("ALL")});
        append(body, std::move(children));
        append(body, {word("ORDER"), word("BY"), word(kLevel), word("DESC")});
        Seq walk{word("WITH"), word("RECURSIVE"), word(m_cte), word("AS"), group(std::move(body))};
        Seq columns{word(kRowid), symbol(","), word(kLevel)};
        for (size_t k = 1; k <= paths.size(); ++k)
            append(columns, {symbol(","), word("ORA_PATH_" + std::to_string(k))});
        walk.push_back(word("SELECT"));
        append(walk, std::move(columns));
        append(walk, {word("FROM"), word(m_cte)});
        if (!m_noCycle)
            append(walk,
                   {word("WHERE"), raw(std::string(kConnectLoopFunction) + "(" + kCycle + ")")});
        // Kept whole (not flattened into the query around it), the walk keeps its depth-first
        // order through the join.
        append(walk, {word("LIMIT"), raw("-1")});
        return walk;
    }

private:
    // SELECT alias.*, <walk columns>, <path columns> FROM table alias; head(k) is what comes
    // before the separator in the k-th path column.
    template <typename PathHead>
    Seq rowsOf(const std::vector<std::string>& walkColumns, const std::vector<Path>& paths,
               PathHead head) const {
        const char* const names[] = {kRowid, kLevel, kRows, kCycle};
        Seq select{word("SELECT"), word(m_source.alias + ".*")};
        for (size_t k = 0; k < walkColumns.size(); ++k)
            append(select, {symbol(","), raw(walkColumns[k]), word("AS"), word(names[k])});
        for (size_t k = 0; k < paths.size(); ++k) {
            Seq expression = paths[k].expression;
            qualifyCondition(expression, m_source.alias, m_cte, kLevel);
            select.push_back(symbol(","));
            append(select, head(k + 1));
            append(select, {wrapped(paths[k].separator), symbol("||"), wrapped(expression),
                            word("AS"), word("ORA_PATH_" + std::to_string(k + 1))});
        }
        select.push_back(word("FROM"));
        append(select, m_source.table);
        select.push_back(word(m_source.alias));
        return select;
    }

    static void replaceLevel(Seq& seq, const std::string& value) {
        for (Node& node : seq) {
            if (node.group && !isSubquery(node))
                replaceLevel(node.children, value);
            else if (isWord(node, "LEVEL"))
                node = raw(value);
        }
    }

    const Source& m_source;
    std::string m_cte;
    bool m_noCycle;
};

} // namespace

void rewriteHierarchy(SelectBlock& block, int& cteNumber) {
    if (!block.connectBy) {
        if (block.startWith)
            unsupported("START WITH sem CONNECT BY");
        for (const std::optional<Seq>& clause : {std::optional<Seq>(block.select), block.where}) {
            if (clause && hasWord(*clause, "SYS_CONNECT_BY_PATH"))
                throw DialectError("ORA-30002: SYS_CONNECT_BY_PATH só cabe numa consulta com "
                                   "CONNECT BY");
            if (clause && hasWord(*clause, "LEVEL"))
                throw DialectError("ORA-01788: LEVEL pede a cláusula CONNECT BY neste bloco");
        }
        return;
    }
    const Source source = sourceOf(block);
    Seq connect = *block.connectBy;
    const bool noCycle = !connect.empty() && isWord(connect.front(), "NOCYCLE");
    if (noCycle)
        connect.erase(connect.begin());
    if (!hasWord(connect, "PRIOR"))
        unsupported("CONNECT BY sem PRIOR");
    const std::string cte = "ORA_CONNECT_" + std::to_string(++cteNumber);
    qualifyCondition(connect, source.alias, cte, kLevel);

    std::vector<Path> paths;
    BlockColumns columns(paths);
    columns.rewrite(block.select);
    for (std::optional<Seq>* clause : {&block.where, &block.groupBy, &block.having})
        if (*clause)
            columns.rewrite(**clause);
    columns.rewrite(block.rest);
    starsOfTheTable(block.select, source.alias);

    const Walk walk(source, cte, noCycle);
    Seq from{group(walk.build(block.startWith, connect, paths)), word(kWalk), word("CROSS"),
             word("JOIN")};
    append(from, source.table);
    append(from, {word(source.alias), word("ON"),
                  raw(source.alias + ".rowid = " + kWalk + "." + kRowid)});
    block.from = std::move(from);
    block.startWith.reset();
    block.connectBy.reset();
}

} // namespace server::dialect
