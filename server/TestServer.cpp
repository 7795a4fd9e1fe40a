#include "TestServer.h"

#include "AccountingRoutines.h"
#include "ErrorMessages.h"
#include "Schema.h"
#include "ServerFolder.h"
#include "Session.h"
#include "SessionRoutines.h"
#include "SessionTable.h"
#include "SqlExec.h"
#include "TestServerDriver.h"
#include "ValuationRoutines.h"
#include "dialect/OracleDialect.h"
#include "platform/db/DatabaseError.h"

#include <mutex>
#include <sqlite3.h>

namespace server {

namespace {
void attach(sqlite3* db, const QString& file, const QString& schema) {
    Statement attach(db, "ATTACH DATABASE ?1 AS ?2");
    sqlite3_bind_text(attach.get(), 1, file.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(attach.get(), 2, schema.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    attach.run();
}

// Each file's schema is read here, so that a damaged file is named before any work.
void attachSchemas(sqlite3* db, const ServerFolder& files, bool inFolder) {
    for (const QString& name : QStringList{QStringLiteral("main")} + ServerFolder::schemas()) {
        try {
            if (name != QLatin1String("main"))
                attach(db, files.fileOf(name), name);
            exec(db, QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(name));
            // Lets an administrator read a demo folder with korva-sql while the demo runs.
            if (inFolder && name != QLatin1String("main"))
                exec(db, QStringLiteral("PRAGMA %1.journal_mode=WAL; PRAGMA %1.synchronous=NORMAL")
                             .arg(name));
        } catch (const platform::db::DatabaseError& error) {
            files.refuse(name, db, error.message());
        }
    }
    exec(db, "CREATE TABLE IF NOT EXISTS main.DUAL(DUMMY TEXT);"
             "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)");
}

void registerRoutines(Session& session) {
    registerSessionRoutines(session);
    registerValuationRoutines(session);
    registerErrorRoutines(session);
    registerAccountingRoutines(session);
}

// Without memory statistics SQLite takes no global lock around each allocation (a tenth of a
// statement's time). The setting only holds before SQLite initialises: in a process that
// already used SQLite it is refused (SQLITE_MISUSE) and everything stays as it was.
void configureEngine() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

QString sessionUser(const QString& user) {
    const QString trimmed = user.trimmed().toUpper();
    return trimmed.isEmpty() ? QStringLiteral("DEMO") : trimmed;
}
} // namespace

sqlite3* TestServer::open(const QString& folder, const QString& user) {
    configureEngine();
    const ServerFolder files(folder);
    files.prepare();
    sqlite3* db = nullptr;
    // One thread at a time uses a connection: no per-call locking.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(files.fileOf(QStringLiteral("main")).toUtf8().constData(), &db, flags,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw platform::db::DatabaseError(
            QStringLiteral("Não foi possível abrir o arquivo main.db da pasta %1: %2")
                .arg(folder, message));
    }
    try {
        sqlite3_busy_timeout(db, 5000);
        attachSchemas(db, files, !folder.isEmpty());
        registerOracleFunctions(db);
        registerSessionTables(db);
        auto session = std::make_unique<Session>(db, folder, sessionUser(user));
        registerRoutines(*session);
        Session::add(std::move(session));
        Schema::create(db);
    } catch (...) {
        close(db);
        throw;
    }
    return db;
}

void TestServer::close(sqlite3* db) {
    if (!db)
        return;
    Session::remove(db);
    sqlite3_close_v2(db);
}

Session& TestServer::session(sqlite3* db) {
    return Session::of(db);
}

void TestServer::setClockOffset(sqlite3* db, double days) {
    Session::of(db).clockOffset = days;
}

void TestServer::setFailure(sqlite3* db, const QString& routine, const QString& message) {
    Session::of(db).setFailure(routine, message);
}

void TestServer::simulateAccountingFailure(sqlite3* db, const QString& routine) {
    server::simulateAccountingFailure(Session::of(db), routine);
}

std::shared_ptr<const platform::db::SqlDialect> TestServer::dialect() {
    static const auto shared = std::make_shared<OracleDialect>();
    return shared;
}

std::shared_ptr<platform::db::Driver> TestServer::driver() {
    return std::make_shared<TestServerDriver>();
}

} // namespace server
