#pragma once

#include "platform/sql/SelectBlock.h"

#include <string>
#include <vector>

namespace server::dialect {

// A grouping's keys in the order they are to sort in.
struct Grouping {
    std::vector<Seq> keys;
    std::string nullsLast; // per key: 'L' when its NULLs come last, else 'F'
};

// Groups a SELECT over a subquery by one ORA_GROUP_KEY of the grouping's keys (GroupKey.h): the
// same groups in the same order, sorted as bytes.
//
// Where the block reads "FROM (subquery) alias" alone and names every column through the alias,
// the key is made in a subquery between the two, beside only the columns the block still reads,
// and a key column used outside an aggregate is read back from the key (ORA_GROUP_PART) where the
// subquery works its value out: such a value has no affinity and no declared type, nor has the
// value read back, and a mask beside the key keeps a REAL a REAL. A key that is a column of the
// subquery is carried beside the key instead. SQLite's sorter then carries the key, those columns
// and the aggregated ones, and compares a leading text key by memcmp (its short path, which it
// takes for records of under 13 columns). The values read back are the group's own, since every
// row of a group has equal keys.
void groupByOneKey(SelectBlock& block, const Grouping& grouping);

} // namespace server::dialect
