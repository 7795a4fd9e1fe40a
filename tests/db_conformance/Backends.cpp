#include "Backends.h"

#include "OdbcHostConnection.h"
#include "PostgresServer.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/db/OdbcDriver.h"
#include "platform/db/SqliteDriver.h"
#include "server/TestServer.h"

#include <QHash>
#include <QTemporaryDir>
#include <sqlite3.h>

using platform::db::odbcAttributeValue;

PostgresServer& postgres() {
    static PostgresServer server;
    return server;
}

namespace {

QString sqliteOdbcFile() {
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("conformidade.db"));
}

QString packageMissing(const QString& library, const QString& package) {
    if (!odbcDriverLibrary(library).isEmpty())
        return {};
    return QStringLiteral("Driver ODBC %1 não instalado (pacote %2; rode scripts/install-deps).")
        .arg(library, package);
}

// Hosts hand over the SQLHDBC; the test keeps the object that owns it beside.
QHash<void*, OdbcHostConnection*>& hostConnections() {
    static QHash<void*, OdbcHostConnection*> open;
    return open;
}

void* hostHandle(const QString& connectionString) {
    auto host = std::make_unique<OdbcHostConnection>(connectionString);
    if (!host->error().isEmpty())
        throw std::runtime_error(host->error().toStdString());
    hostConnections().insert(host->handle(), host.get());
    return host.release()->handle();
    return host->handle();
}

void closeHostHandle(void* handle) {
    delete hostConnections().take(handle);
}

Backend testServer() {
    Backend b;
    b.name = QStringLiteral("servidor_teste");
    b.whole = QStringLiteral("NUMBER");
    b.decimal = QStringLiteral("NUMBER");
    b.text = QStringLiteral("VARCHAR2(200)");
    b.date = QStringLiteral("DATE");
    b.binary = QStringLiteral("BLOB");
    b.failureCode = SQLITE_ERROR;
    b.describesComputedTexts = true;
    b.driver = std::make_shared<platform::db::SqliteDriver>(server::TestServer::dialect(), nullptr);
    b.openHostHandle = [] { return static_cast<void*>(server::TestServer::open({}, {})); };
    b.closeHostHandle = [](void* h) { server::TestServer::close(static_cast<sqlite3*>(h)); };
    b.missing = [] { return QString(); };
    return b;
}

Backend sqliteOdbc() {
    Backend b;
    b.name = QStringLiteral("sqlite_odbc");
    b.whole = QStringLiteral("INTEGER");
    b.decimal = QStringLiteral("NUMERIC");
    b.text = QStringLiteral("VARCHAR(200)");
    b.date = QStringLiteral("TIMESTAMP");
    b.binary = QStringLiteral("BLOB");
    b.failureCode = 1;
    b.describesComputedTexts = false;
    b.driver = std::make_shared<platform::db::OdbcDriver>();
    b.openHostHandle = [] {
        return hostHandle(
            QStringLiteral("DRIVER=%1;Database=%2")
                .arg(odbcAttributeValue(odbcDriverLibrary("libsqlite3odbc.so")), sqliteOdbcFile()));
    };
    b.closeHostHandle = closeHostHandle;
    b.missing = [] { return packageMissing("libsqlite3odbc.so", "libsqliteodbc"); };
    return b;
}

Backend postgresOdbc() {
    Backend b;
    b.name = QStringLiteral("postgresql_odbc");
    b.whole = QStringLiteral("BIGINT");
    b.decimal = QStringLiteral("NUMERIC(18,4)");
    b.text = QStringLiteral("VARCHAR(200)");
    b.date = QStringLiteral("TIMESTAMP");
    b.binary = QStringLiteral("BYTEA");
    b.failureCode = 1;
    b.raisesOracleText =
        QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'ORA-20001: CTB_ONLINE - lote 7 não "
                       "contabilizado'; END $$");
    b.describesComputedTexts = true;
    b.driver = std::make_shared<platform::db::OdbcDriver>();
    b.openHostHandle = [] {
        PostgresServer& server = postgres();
        return hostHandle(server.odbcConnectionString() +
                          QStringLiteral(";UseDeclareFetch=1;Fetch=1000;UID=") +
                          odbcAttributeValue(server.user()) + QStringLiteral(";PWD=") +
                          odbcAttributeValue(server.password()));
    };
    b.closeHostHandle = closeHostHandle;
    b.missing = [] { return postgres().odbcMissing(); };
    return b;
}

} // namespace

QStringList backendNames() {
    return {QStringLiteral("servidor_teste"), QStringLiteral("sqlite_odbc"),
            QStringLiteral("postgresql_odbc")};
}

const Backend& backend(const QString& name) {
    static const QHash<QString, Backend> all{{QStringLiteral("servidor_teste"), testServer()},
                                             {QStringLiteral("sqlite_odbc"), sqliteOdbc()},
                                             {QStringLiteral("postgresql_odbc"), postgresOdbc()}};
    return *all.find(name);
}
