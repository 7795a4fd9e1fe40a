#pragma once

#include "Driver.h"
#include "SqlDialect.h"

#include <functional>
#include <memory>

struct sqlite3;

namespace platform::db {

// Driver over the sqlite3 C API; every statement goes through the dialect first.
class SqliteDriver : public Driver {
public:
    // The opener makes a connection of our own from NAME=VALUE parameters (it may throw).
    using Opener = std::function<sqlite3*(const QStringList& params)>;
    // Closes a connection the opener made (default: sqlite3_close_v2).
    using Closer = std::function<void(sqlite3*)>;

    SqliteDriver(std::shared_ptr<const SqlDialect> dialect, Opener opener, Closer closer = {});

    std::unique_ptr<Connection> attach(void* handle) override;
    std::unique_ptr<Connection> connect(const QStringList& params) override;

private:
    std::shared_ptr<const SqlDialect> m_dialect;
    Opener m_opener;
    Closer m_closer;
};

} // namespace platform::db
