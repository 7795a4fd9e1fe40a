#include "TestServer.h"

#include "AccountingRoutines.h"
#include "ErrorMessages.h"
#include "Schema.h"
#include "Session.h"
#include "SessionRoutines.h"
#include "SqlExec.h"
#include "ValuationRoutines.h"
#include "dialect/OracleDialect.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqliteDriver.h"

#include <QDir>
#include <sqlite3.h>

namespace server {

namespace {
const char* const kSchemas[] = {"KORVA",     "KORVA_MAT", "KORVA_VEN",
                                "KORVA_GER", "KORVA_RH",  "KORVA_FIS"};

QString fileOf(const QString& folder, const QString& schema) {
    if (folder.isEmpty())
        return QStringLiteral(":memory:");
    return QDir(folder).filePath(schema.toLower() + QStringLiteral(".db"));
}

void attachSchemas(sqlite3* db, const QString& folder) {
    for (const char* schema : kSchemas) {
        const QString name = QString::fromLatin1(schema);
        Statement attach(db, "ATTACH DATABASE ?1 AS ?2");
        const QByteArray file = fileOf(folder, name).toUtf8();
        sqlite3_bind_text(attach.get(), 1, file.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(attach.get(), 2, schema, -1, SQLITE_STATIC);
        attach.run();
        // Lets an administrator read a demo folder with korva-sql while the demo runs.
        if (!folder.isEmpty())
            exec(db, QStringLiteral("PRAGMA %1.journal_mode=WAL; PRAGMA %1.synchronous=NORMAL")
                         .arg(name));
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

QString sessionUser(const QString& user) {
    const QString trimmed = user.trimmed().toUpper();
    return trimmed.isEmpty() ? QStringLiteral("DEMO") : trimmed;
}
} // namespace

sqlite3* TestServer::open(const QString& folder, const QString& user) {
    if (!folder.isEmpty() && !QDir().mkpath(folder))
        throw platform::db::DatabaseError(
            QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));
    sqlite3* db = nullptr;
    // One thread at a time uses a connection: no per-call locking.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(fileOf(folder, QStringLiteral("main")).toUtf8().constData(), &db, flags,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw platform::db::DatabaseError(message);
    }
    try {
        sqlite3_busy_timeout(db, 5000);
        attachSchemas(db, folder);
        registerOracleFunctions(db);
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

void TestServer::registerDriver() {
    auto opener = [](const QStringList& params) {
        return open(platform::db::paramValue(params, QStringLiteral("SERVER NAME")),
                    platform::db::paramValue(params, QStringLiteral("USER NAME")));
    };
    platform::db::Database::registerDriver(
        QStringLiteral("ORACLE"),
        std::make_shared<platform::db::SqliteDriver>(dialect(), opener, close));
}

} // namespace server
