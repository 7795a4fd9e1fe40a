// A connection of our own whose server goes away and comes back.

#include "Backends.h"
#include "PostgresServer.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcDriver.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using platform::db::Database;
using platform::db::Query;

namespace {
int answer() {
    Query query(nullptr, QStringLiteral("Perdida"));
    query.setSql({QStringLiteral("SELECT 6 * 7")});
    query.open();
    return query.field(0).value().toInt();
}
} // namespace

TEST(LostServer, ClearMessageWhileGoneThenTheNextRunConnectsAgain) {
    const QString missing = backend(QStringLiteral("postgresql_odbc")).missing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    PostgresServer& server = postgres();
    Database::registerDriver(QStringLiteral("ODBC"), std::make_shared<platform::db::OdbcDriver>());
    Database database;
    database.setDatabaseName(QStringLiteral("Perdida"));
    database.setDriverName(QStringLiteral("ODBC"));
    database.setParams({QStringLiteral("SERVER NAME=") + server.odbcConnectionString(),
                        QStringLiteral("USER NAME=") + server.user(),
                        QStringLiteral("PASSWORD=") + server.password()});
    EXPECT_EQ(answer(), 42);
    server.stop();
    try {
        answer();
        ADD_FAILURE() << "no error";
    } catch (const platform::db::DatabaseError& error) {
        EXPECT_TRUE(
            error.message().startsWith("A conexão com o servidor de banco de dados foi perdida."))
            << error.what() << " state " << error.sqlState().toStdString() << " native "
            << error.nativeCode();
        EXPECT_FALSE(error.message().contains(server.password()));
    }
    EXPECT_FALSE(database.connected());
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(answer(), 42);
}
