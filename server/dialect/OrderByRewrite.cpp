#include "OrderByRewrite.h"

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

} // namespace

void rewriteOrderBy(Seq& seq) {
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
