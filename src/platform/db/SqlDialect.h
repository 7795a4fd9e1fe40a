#pragma once

#include <string>
#include <vector>

namespace platform::db {

// Rewrites a statement of the server's dialect into the SQLite statements that do its work,
// to be run in order; the last one yields the rows of a query. Throws with a message naming
// the construct it cannot translate.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    virtual std::vector<std::string> translate(const std::string& sql) const = 0;
};

} // namespace platform::db
