#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace platform::db {
class SqlDialect;
}

namespace server {

// The test server: SQLite with the ERP's schemas attached, the server routines registered and a
// session for one database user. An empty folder keeps everything in memory.
class TestServer {
public:
    // Opens (creating when missing) the server in folder for the given user; throws on failure.
    static sqlite3* open(const QString& folder, const QString& user);
    static void close(sqlite3* db);

    // The dialect every statement of the module passes through.
    static std::shared_ptr<const platform::db::SqlDialect> dialect();

    // Registers the "ORACLE" driver of the data layer over the test server: it attaches to a
    // handle from open() and connects by itself from the NAME=VALUE parameters
    // "SERVER NAME" (the folder) and "USER NAME".
    static void registerDriver();
};

} // namespace server
