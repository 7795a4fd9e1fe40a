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
    // The server's wording of a message the database engine gave for a translated statement,
    // while preparing it or while running it.
    virtual std::string serverError(const std::string& engineMessage, bool preparing) const {
        (void)preparing;
        return engineMessage;
    }
};

} // namespace platform::db
