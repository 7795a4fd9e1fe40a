#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server::dialect {

struct Translation {
    std::vector<std::string> steps; // SQLite statements, run in order
    bool cacheable = true;          // false when the text carries a secret (SET ROLE)
};

// Translates one Oracle statement or anonymous block; throws DialectError naming what it
// cannot translate.
Translation translateStatement(std::string_view oracleSql);

} // namespace server::dialect
