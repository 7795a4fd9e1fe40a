#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace platform::db {
class Driver;
class SqlDialect;
} // namespace platform::db

namespace server {

class Session;

// The test server: SQLite with the ERP's schemas attached, the server routines registered and a
// session for one database user. An empty folder keeps everything in memory.
class TestServer {
public:
    // Opens (creating when missing) the server in folder for the given user (upper-cased;
    // "DEMO" when empty); throws on failure. Close it with close().
    static sqlite3* open(const QString& folder, const QString& user);
    // Ends the session and closes the handle.
    static void close(sqlite3* db);

    // The session of a handle from open(): user, current company, role, clock.
    static Session& session(sqlite3* db);
    // Moves the server clock (SYSDATE) by a number of days, for tests of clock checks.
    static void setClockOffset(sqlite3* db, double days);
    // Makes a routine ("KORVA_MAT.CUSTO_MEDIO", any case) raise message on every call of this
    // session; an empty message ends it. In SQL: "KORVA.SIMULA_FALHA"(routine, message).
    static void setFailure(sqlite3* db, const QString& routine, const QString& message);
    // Makes a routine fail as the online accounting fails (a message holding CTB_ONLINE) and
    // leaves three pending inconsistencies for GRAVA_INCONSISTENCIA to record.
    // In SQL: "KORVA.SIMULA_FALHA_CONTABIL"(routine).
    static void simulateAccountingFailure(sqlite3* db, const QString& routine);

    // The dialect every statement of the module passes through.
    static std::shared_ptr<const platform::db::SqlDialect> dialect();

    // The data layer's driver over the test server: it attaches only to a handle from open()
    // and connects by itself from the NAME=VALUE parameters "SERVER NAME" (the folder) and
    // "USER NAME".
    static std::shared_ptr<platform::db::Driver> driver();
    // Registers driver() as "ORACLE" in the caller's data layer (inline: the caller may hold a
    // copy of the data layer of its own, beside this library's).
    static void registerDriver() {
        platform::db::Database::registerDriver(QStringLiteral("ORACLE"), driver());
    }
};

} // namespace server
