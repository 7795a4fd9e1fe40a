#include "SelectBlock.h"

#include "DialectError.h"

namespace platform::sql {

namespace {

enum class Clause { Select, From, Where, StartWith, ConnectBy, GroupBy, Having, Rest };

// The clause a top-level node opens, and how many keyword nodes open it.
std::pair<Clause, size_t> clauseAt(const Seq& nodes, size_t i) {
    const Node& node = nodes[i];
    const bool pairWithNext = i + 1 < nodes.size();
    if (isWord(node, "FROM"))
        return {Clause::From, 1};
    if (isWord(node, "WHERE"))
        return {Clause::Where, 1};
    if (isWord(node, "HAVING"))
        return {Clause::Having, 1};
    if (pairWithNext && isWord(node, "START") && isWord(nodes[i + 1], "WITH"))
        return {Clause::StartWith, 2};
    if (pairWithNext && isWord(node, "CONNECT") && isWord(nodes[i + 1], "BY"))
        return {Clause::ConnectBy, 2};
    if (pairWithNext && isWord(node, "GROUP") && isWord(nodes[i + 1], "BY"))
        return {Clause::GroupBy, 2};
    if (pairWithNext && isWord(node, "ORDER") && isWord(nodes[i + 1], "BY"))
        return {Clause::Rest, 0};
    return {Clause::Select, 0};
}

bool isSetOperator(const Node& node) {
    return isWord(node, "UNION") || isWord(node, "INTERSECT") || isWord(node, "EXCEPT") ||
           isWord(node, "MINUS");
}

void appendClause(Seq& out, std::optional<Seq>& clause, Seq& written,
                  std::initializer_list<const char*> keywords) {
    if (!clause)
        return;
    if (written.empty())
        for (const char* keyword : keywords)
            out.push_back(word(keyword));
    else
        append(out, std::move(written));
    append(out, std::move(*clause));
}

} // namespace

SelectBlock SelectBlock::parse(Seq nodes) {
    SelectBlock block;
    Clause current = Clause::Select;
    Seq* target = &block.select;
    int caseDepth = 0;
    for (size_t i = 0; i < nodes.size();) {
        if (isWord(nodes[i], "CASE"))
            ++caseDepth;
        else if (isWord(nodes[i], "END") && caseDepth > 0)
            --caseDepth;
        const auto [clause, keywordCount] = current == Clause::Rest || caseDepth > 0
                                                ? std::pair{Clause::Select, size_t{0}}
                                                : clauseAt(nodes, i);
        if (clause != Clause::Select) {
            current = clause;
            std::optional<Seq>* slot = nullptr;
            switch (clause) {
            case Clause::From:
                slot = &block.from;
                break;
            case Clause::Where:
                slot = &block.where;
                break;
            case Clause::StartWith:
                slot = &block.startWith;
                break;
            case Clause::ConnectBy:
                slot = &block.connectBy;
                break;
            case Clause::GroupBy:
                slot = &block.groupBy;
                break;
            case Clause::Having:
                slot = &block.having;
                break;
            default:
                break;
            }
            if (slot) {
                if (*slot)
                    throw DialectError("ORA-00933: comando SQL não terminado corretamente");
                slot->emplace();
                target = &**slot;
                block.keywords[static_cast<size_t>(clause) - 1] =
                    Seq(nodes.begin() + static_cast<std::ptrdiff_t>(i),
                        nodes.begin() + static_cast<std::ptrdiff_t>(i + keywordCount));
            } else {
                target = &block.rest;
            }
            i += keywordCount;
            continue;
        }
        target->push_back(std::move(nodes[i++]));
    }
    return block;
}

Seq SelectBlock::toSeq() && {
    Seq out = std::move(select);
    appendClause(out, from, keywords[0], {"FROM"});
    appendClause(out, where, keywords[1], {"WHERE"});
    appendClause(out, startWith, keywords[2], {"START", "WITH"});
    appendClause(out, connectBy, keywords[3], {"CONNECT", "BY"});
    appendClause(out, groupBy, keywords[4], {"GROUP", "BY"});
    appendClause(out, having, keywords[5], {"HAVING"});
    append(out, std::move(rest));
    return out;
}

std::vector<Seq> selectItems(const Seq& select) {
    return splitCommas(Seq(select.begin() + 1, select.end()));
}

void setSelectItems(Seq& select, const std::vector<Seq>& items) {
    select.erase(select.begin() + 1, select.end());
    append(select, joinSeq(items, symbol(",")));
}

std::optional<Node> takeAlias(Seq& item) {
    if (item.size() < 2 || item.back().group || item.back().token.kind != TokenKind::Name ||
        isKeyword(item.back()) ||
        !(endsOperand(item[item.size() - 2]) || isWord(item[item.size() - 2], "AS")))
        return std::nullopt;
    Node alias = std::move(item.back());
    item.pop_back();
    if (isWord(item.back(), "AS"))
        item.pop_back();
    return alias;
}

void forEachSelectBlock(Seq& seq, const std::function<void(SelectBlock&)>& rewrite) {
    Seq out;
    size_t i = 0;
    while (i < seq.size()) {
        if (!isWord(seq[i], "SELECT")) {
            out.push_back(std::move(seq[i++]));
            continue;
        }
        size_t end = i + 1;
        while (end < seq.size() && !isSetOperator(seq[end]))
            ++end;
        SelectBlock block = SelectBlock::parse(
            Seq(std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(i)),
                std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(end))));
        rewrite(block);
        append(out, std::move(block).toSeq());
        i = end;
    }
    seq = std::move(out);
}

void nameBareCalls(SelectBlock& block) {
    std::vector<Seq> items = splitCommas(std::move(block.select));
    for (Seq& item : items) {
        if (item.empty())
            continue;
        const Node& last = item.back();
        if (!last.group && !last.token.columnName.empty() &&
            (item.size() == 1 || isKeyword(item[item.size() - 2]))) {
            std::string quoted = "\"";
            for (const char c : last.token.columnName)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            item.push_back(raw(quoted + "\""));
        }
    }
    block.select = joinSeq(items, symbol(","));
}

} // namespace platform::sql
