#include "TestServer.h"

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

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "erro desconhecido");
        sqlite3_free(error);
        throw platform::db::DatabaseError(message);
    }
}

QString fileOf(const QString& folder, const QString& schema) {
    if (folder.isEmpty())
        return QStringLiteral(":memory:");
    return QDir(folder).filePath(schema.toLower() + QStringLiteral(".db"));
}
} // namespace

sqlite3* TestServer::open(const QString& folder, const QString& user) {
    Q_UNUSED(user);
    if (!folder.isEmpty() && !QDir().mkpath(folder))
        throw platform::db::DatabaseError(
            QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));
    sqlite3* db = nullptr;
    if (sqlite3_open(fileOf(folder, QStringLiteral("main")).toUtf8().constData(), &db) !=
        SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw platform::db::DatabaseError(message);
    }
    try {
        for (const char* schema : kSchemas)
            exec(db, QStringLiteral("ATTACH DATABASE '%1' AS %2")
                         .arg(fileOf(folder, QString::fromLatin1(schema)),
                              QString::fromLatin1(schema)));
        exec(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS main.DUAL(DUMMY TEXT);"
                            "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)"));
        registerOracleFunctions(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void TestServer::close(sqlite3* db) {
    sqlite3_close_v2(db);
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
        QStringLiteral("ORACLE"), std::make_shared<platform::db::SqliteDriver>(dialect(), opener));
}

} // namespace server
