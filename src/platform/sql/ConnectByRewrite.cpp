#include "ConnectByRewrite.h"

#include "DialectError.h"

namespace platform::sql {

namespace hierarchy {

bool isColumnName(const Seq& seq, size_t i) {
    const Node& node = seq[i];
    return !node.group && node.token.kind == TokenKind::Name && !isKeyword(node) &&
           !isWord(node, "NULL") && !(i + 1 < seq.size() && seq[i + 1].group);
}

Node qualified(const std::string& qualifier, const Node& column) {
    Node node = column;
    const NamePart last = column.token.parts.back();
    node.token.parts = {{qualifier, false}, last};
    node.token.text = qualifier + "." + (last.quoted ? "\"" + last.text + "\"" : last.text);
    return node;
}

void qualifyCondition(Seq& seq, const std::string& alias, const std::string& cte,
                      const std::string& level) {
    Seq out;
    out.reserve(seq.size());
    for (size_t i = 0; i < seq.size(); ++i) {
        Node& node = seq[i];
        if (node.group) {
            if (!isSubquery(node))
                qualifyCondition(node.children, alias, cte, level);
        } else if (isWord(node, "PRIOR")) {
            if (i + 1 >= seq.size() || !isColumnName(seq, i + 1))
                unsupported("PRIOR sobre expressão");
            out.push_back(qualified(cte, seq[++i]));
            continue;
        } else if (!level.empty() && isWord(node, "LEVEL")) {
            out.push_back(raw("(" + cte + "." + level + " + 1)"));
            continue;
        } else if (isColumnName(seq, i) && node.token.parts.size() == 1) {
            node = qualified(alias, node);
        }
        out.push_back(std::move(node));
    }
    seq = std::move(out);
}

bool isPlainName(const Node& node) {
    return !node.group && node.token.kind == TokenKind::Name && !node.token.parts.empty() &&
           !isKeyword(node);
}

bool hasWord(const Seq& seq, std::string_view upperWord) {
    for (const Node& node : seq)
        if (isWord(node, upperWord) || (node.group && hasWord(node.children, upperWord)))
            return true;
    return false;
}

} // namespace hierarchy

namespace {

using namespace hierarchy;

void rejectLevel(const SelectBlock& block) {
    for (const std::optional<Seq>& clause :
         {std::optional<Seq>(block.select), block.where, block.connectBy, block.startWith})
        if (clause && hasWord(*clause, "LEVEL"))
            unsupported("LEVEL");
}

} // namespace

void rewriteConnectBy(SelectBlock& block, int& cteNumber) {
    if (!block.connectBy) {
        if (block.startWith)
            unsupported("START WITH sem CONNECT BY");
        return;
    }
    rejectLevel(block);
    const std::vector<Seq> items = block.from ? splitCommas(*block.from) : std::vector<Seq>{};
    if (items.size() != 1 || hasWord(items.front(), "JOIN"))
        unsupported("CONNECT BY sobre mais de uma tabela");
    Seq table = items.front();
    if (table.empty())
        throw DialectError("ORA-00903: nome de tabela inválido antes de CONNECT BY");
    std::string alias;
    const Node& last = table.back();
    if (table.size() > 1 && isPlainName(last)) {
        alias = last.token.text;
        table.pop_back();
        if (table.size() > 1 && isWord(table.back(), "AS"))
            table.pop_back();
    } else if (table.size() == 1 && isPlainName(table.front())) {
        alias = table.front().token.parts.back().text;
    } else if (table.size() == 1 && isSubquery(table.front())) {
        unsupported("CONNECT BY sobre subconsulta sem apelido");
    } else {
        throw DialectError("ORA-00903: nome de tabela inválido antes de CONNECT BY");
    }

    Seq connect = *block.connectBy;
    if (!connect.empty() && isWord(connect.front(), "NOCYCLE"))
        connect.erase(connect.begin());
    if (!hasWord(connect, "PRIOR"))
        unsupported("CONNECT BY sem PRIOR");
    const std::string cte = "ORA_CONNECT_" + std::to_string(++cteNumber);
    qualifyCondition(connect, alias, cte);

    // SELECT alias.* FROM table alias
    auto rowsOf = [&](const Seq& from) {
        Seq select{word("SELECT"), word(alias + ".*"), word("FROM")};
        append(select, from);
        select.push_back(word(alias));
        return select;
    };
    Seq walk{word("WITH"), word("RECURSIVE"), word(cte), word("AS")};
    Seq body = rowsOf(table);
    if (block.startWith) {
        body.push_back(word("WHERE"));
        append(body, *block.startWith);
    }
    body.push_back(word("UNION"));
    append(body, rowsOf(table));
    append(body, {word("JOIN"), word(cte), word("ON")});
    append(body, connect);
    walk.push_back(group(std::move(body)));
    append(walk, {word("SELECT"), symbol("*"), word("FROM"), word(cte)});

    block.from = Seq{group(std::move(walk)), word(alias)};
    block.startWith.reset();
    block.connectBy.reset();
}

} // namespace platform::sql
