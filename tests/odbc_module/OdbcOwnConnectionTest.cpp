// The module's own connection through ODBC (before any DBSync): the settings name the data
// source, the user and the password; a wrong one gets a clear message without any password.

#include "PostgresServer.h"
#include "module/ModuleApplication.h"
#include "module/TDataModule_Library.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

const char* const kVariables[] = {"KORVA_DRIVER",    "KORVA_DIALECT",  "KORVA_SERVER_NAME",
                                  "KORVA_USER_NAME", "KORVA_PASSWORD", "KORVA_ROLE_PASSWORD"};

class OdbcOwnConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new PostgresServer; }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override {
        ASSERT_EQ(server->odbcMissing(), QString()) << server->odbcMissing().toStdString();
    }
    void TearDown() override {
        for (const char* variable : kVariables)
            qunsetenv(variable);
    }

    // Loads the module with these settings and opens a first query; returns its error.
    QString firstQueryError(const QString& serverName, const QString& password,
                            const char* driver = "odbc") {
        qputenv("KORVA_DRIVER", driver);
        // The connection layer alone: statements go to PostgreSQL as written.
        qputenv("KORVA_DIALECT", "oracle");
        qputenv("KORVA_SERVER_NAME", serverName.toUtf8());
        qputenv("KORVA_USER_NAME", server->user().toUtf8());
        qputenv("KORVA_PASSWORD", password.toUtf8());
        qputenv("KORVA_ROLE_PASSWORD", kRolePassword);
        ModuleApplication::load();
        QString error;
        try {
            platform::db::Query query;
            query.setSql({QStringLiteral("SELECT 1 FROM korva.dual")});
            query.open();
        } catch (const platform::db::DatabaseError& e) {
            error = e.message();
        }
        connectedAfterwards = DataModule_Library->Database1->connected();
        ModuleApplication::releaseShared();
        ModuleApplication::unload();
        return error;
    }

    static constexpr const char* kRolePassword = "PAPEL7SENHA9SECRETA";
    static PostgresServer* server;
    bool connectedAfterwards = true;
};

PostgresServer* OdbcOwnConnection::server = nullptr;

} // namespace

TEST_F(OdbcOwnConnection, WrongSettingsGetAClearMessageWithoutThePassword) {
    const QString unreachable = QStringLiteral("DRIVER={%1};Servername=/nao/existe;Port=5432")
                                    .arg(odbcDriverLibrary("psqlodbcw.so"));
    const struct {
        const char* name;
        QString serverName;
        QString password;
        const char* expected;
        const char* driver = "odbc";
    } cases[] = {
        {"no data source", "", server->password(), "Nenhuma fonte de dados ODBC configurada"},
        {"unknown data source", "fonte_inexistente", server->password(),
         "Fonte de dados ODBC não encontrada. Fonte de dados: \"fonte_inexistente\""},
        {"unreachable server", unreachable, server->password(),
         "Não foi possível conectar ao servidor de banco de dados."},
        {"a password inside the data source", unreachable + ";pwd={SrvSecret77}",
         server->password(), "Fonte de dados: \"DRIVER={"},
        {"bad password that tries to add an attribute", server->odbcConnectionString(),
         "Errada;Servername=/outro", "Não foi possível conectar ao servidor de banco de dados."},
        {"unknown kind of connection", server->odbcConnectionString(), server->password(),
         "Tipo de conexão \"oci\" desconhecido na configuração KORVA_DRIVER", "oci"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = firstQueryError(c.serverName, c.password, c.driver);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
        EXPECT_FALSE(error.contains(c.password)) << error.toStdString();
        EXPECT_FALSE(error.contains("SrvSecret77")) << error.toStdString();
        EXPECT_FALSE(connectedAfterwards);
    }
    // The host guide's table gives each message's first line.
    EXPECT_TRUE(firstQueryError("", server->password())
                    .startsWith("Nenhuma fonte de dados ODBC configurada."));
}

TEST_F(OdbcOwnConnection, RightSettingsConnectAndRunTheAfterConnectSteps) {
    // PostgreSQL has no "SET ROLE … IDENTIFIED BY": the server's refusal of the first
    // after-connect step shows the connection was made, and it is dropped, not left half-ready.
    const QString error = firstQueryError(server->odbcConnectionString(), server->password());
    EXPECT_FALSE(error.contains("Não foi possível conectar")) << error.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(kRolePassword)) << error.toStdString();
    EXPECT_FALSE(error.contains(server->password())) << error.toStdString();
    EXPECT_FALSE(connectedAfterwards);
}
