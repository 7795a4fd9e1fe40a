#pragma once

#include "SqlTree.h"

#include <optional>

namespace platform::sql {

// One simple SELECT of a statement, cut into its clauses (each without its keywords).
struct SelectBlock {
    Seq select; // from SELECT up to FROM, keywords included
    std::optional<Seq> from;
    std::optional<Seq> where;
    std::optional<Seq> startWith;
    std::optional<Seq> connectBy;
    std::optional<Seq> groupBy;
    std::optional<Seq> having;
    Seq rest; // ORDER BY and whatever follows, as written
    // The keywords that opened each clause, as written (WHERE, START WITH, ...), by position
    // in the clause order above; empty for a clause added by a rewrite.
    std::vector<Seq> keywords = std::vector<Seq>(6);

    static SelectBlock parse(Seq nodes);
    Seq toSeq() &&;
};

// The items of a SELECT clause (SELECT keyword first), and the clause made of items again.
std::vector<Seq> selectItems(const Seq& select);
void setSelectItems(Seq& select, const std::vector<Seq>& items);
// A select item's trailing alias, taken off the item with the AS before it.
std::optional<Node> takeAlias(Seq& item);
// Keeps Oracle's column name for a pseudo-column or routine standing alone as a select item.
void nameBareCalls(SelectBlock& block);

// Calls rewrite on every simple SELECT found at the top level of seq (the parts of a
// compound select one by one) and puts the result back in place.
void forEachSelectBlock(Seq& seq, const std::function<void(SelectBlock&)>& rewrite);

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
