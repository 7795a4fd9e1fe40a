// A host that keeps its data on an ODBC server: it loads the module with dlopen, binds it to its
// own ODBC connection handle, and unloads it; its connection stays its own throughout.

#include "OdbcHostConnection.h"
#include "PostgresServer.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/ui/ModalDriver.h"

#include <QPlainTextEdit>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

using platform::db::odbcAttributeValue;

namespace {

class OdbcHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new PostgresServer; }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override {
        ASSERT_EQ(server->odbcMissing(), QString()) << server->odbcMissing().toStdString();
        ASSERT_TRUE(server->psql(
            "DROP SCHEMA IF EXISTS korva CASCADE; CREATE SCHEMA korva; "
            "CREATE TABLE korva.korva_session (name VARCHAR(80), c_value VARCHAR(200), "
            "n_value NUMERIC); INSERT INTO korva.korva_session VALUES "
            "('*BDE*LANGUAGE', '3', 2), ('*BDE*DEFAULT COMPANY', '5', 1), ('OUTRO', 'x', 3)"))
            << server->error().toStdString();
        host = std::make_unique<OdbcHostConnection>(
            server->odbcConnectionString() + ";UID=" + odbcAttributeValue(server->user()) +
            ";PWD=" + odbcAttributeValue(server->password()));
        ASSERT_TRUE(host->error().isEmpty()) << host->error().toStdString();
        qputenv("KORVA_DRIVER", "odbc");
        // The binding alone, on a stand-in schema: statements go to PostgreSQL as written.
        qputenv("KORVA_DIALECT", "oracle");
        library = dlopen(KORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(library, "DBSync"));
        libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    }
    void TearDown() override {
        if (library)
            dlclose(library);
        qunsetenv("KORVA_DRIVER");
        qunsetenv("KORVA_DIALECT");
        host.reset();
    }

    // Calls DBSync and returns the text of the error window it showed, if any. A watch left
    // from an earlier call that saw no window leaves later windows to their own watch.
    QString bind(void* handle) {
        struct Watch {
            bool active = true;
            QString shown;
        };
        auto watch = std::make_shared<Watch>();
        platform::ui::onNextModal(
            [watch](QWidget* modal) {
                if (!watch->active)
                    return;
                if (auto* memo = modal->findChild<QPlainTextEdit*>("Memo1"))
                    watch->shown = memo->toPlainText();
                modal->close();
            },
            1000);
        dbSync(nullptr, handle, nullptr);
        watch->active = false;
        return watch->shown;
    }

    static PostgresServer* server;
    std::unique_ptr<OdbcHostConnection> host;
    void* library = nullptr;
    void (*dbSync)(void*, void*, void*) = nullptr;
    void (*libExit)() = nullptr;
};

PostgresServer* OdbcHost::server = nullptr;

} // namespace

TEST_F(OdbcHost, BindsToTheHostConnectionTakesTheSessionRowsAndLeavesItOpen) {
    EXPECT_EQ(bind(host->handle()), QString());
    EXPECT_EQ(host->scalar("SELECT COUNT(*) FROM korva.korva_session WHERE name LIKE '*BDE*%'"),
              "0");
    EXPECT_EQ(host->scalar("SELECT name FROM korva.korva_session"), "OUTRO");
    libExit();
    dlclose(library);
    library = nullptr;
    EXPECT_EQ(host->scalar("SELECT 40 + 2"), "42");
}

TEST_F(OdbcHost, AHandleOfAnotherKindIsRefusedAndTheNextBindingWorks) {
    // unixODBC knows its handles: one allocated but never connected is not a connection.
    OdbcHostConnection unconnected(QStringLiteral("DSN=fonte_inexistente"));
    EXPECT_TRUE(bind(unconnected.handle()).contains("não é uma conexão ODBC aberta"));
    EXPECT_EQ(bind(host->handle()), QString());
    EXPECT_EQ(host->scalar("SELECT COUNT(*) FROM korva.korva_session"), "1");
    libExit();
}
