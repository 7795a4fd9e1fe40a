/*
 * Runs statements in the module's own Oracle spelling through Query, so that driver, dialect and
 * test server are exercised together. SetUp opens an in-memory server and attaches its handle to a
 * Database; run then executes statements without a result and value fetches a single field. The
 * tests keep the raw handle as well, to look at the session behind the connection or to make a
 * routine fail on purpose.
 */
#include "QStringPrinter.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "server/Session.h"
#include "server/TestServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::db::Query;
using platform::db::Variant;
using server::TestServer;

namespace {

// The module's own statements against the test server, through the driver and the dialect.
class ServerContractTest : public ::testing::Test {
protected:
    // The server is opened by the fixture and handed over with attach(), so the fixture also has
    // to close it.
    void SetUp() override {
        handle = TestServer::open(QString(), "demo");
        TestServer::registerDriver();
        database.setDatabaseName("Data_Base");
        database.attach(handle);
    }
    void TearDown() override {
        // The Database lets go of the handle before the server behind it is closed.
        database.close();
        TestServer::close(handle);
    }

    // For statements without a result. Parameters are set by name, so their order in the list does
    // not matter.
    void run(const QStringList& lines,
             const std::vector<std::pair<QString, Variant>>& params = {}) {
        Query query;
        query.setSql(lines);
        for (const auto& [name, value] : params)
            query.paramByName(name).setValue(value);
        query.execSQL();
    }

    Variant value(const QStringList& lines,
                  const std::vector<std::pair<QString, Variant>>& params = {}) {
        Query query;
        query.setSql(lines);
        for (const auto& [name, value] : params)
            query.paramByName(name).setValue(value);
        query.open();
        // No row and a NULL field both come back as null, so a test that must tell them apart has
        // to count rows instead.
        return query.eof() ? Variant::null() : query.field(0).value();
    }

    sqlite3* handle = nullptr;
    platform::db::Database database;
};

} // namespace

TEST_F(ServerContractTest, SessionStatementsOfTheModule) {
    // Set before the wrong attempt as well, so that it fails for a mismatch and not for want of a
    // configured password.
    qputenv("KORVA_ROLE_PASSWORD", "PAPEL2024");
    EXPECT_THROW(run({"SET ROLE KORVA_USER IDENTIFIED BY ERRADA"}), platform::db::DatabaseError);
    run({"SET ROLE KORVA_USER IDENTIFIED BY PAPEL2024"});
    // The variable belongs to the whole process and would otherwise reach later tests.
    qunsetenv("KORVA_ROLE_PASSWORD");
    run({"BEGIN KORVA.SET_NLS_PARAMETERS; END;"});
    // The company goes in as a floating-point value and must still read back as the integer 3.
    run({"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"}, {{"empresa", Variant(3.0)}});
    const server::Session& session = TestServer::session(handle);
    EXPECT_TRUE(session.roleEnabled);
    EXPECT_TRUE(session.nlsSet);
    EXPECT_EQ(value({"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"}).toInt(), 3);
    EXPECT_EQ(value({"select user \"USER\" from dual"}).toString(), "DEMO");
    // Both values are in days, so the tolerance of 0.001 allows about 86 seconds.
    EXPECT_NEAR(value({"SELECT SYSDATE Data FROM DUAL"}).toDouble(), platform::db::now(), 0.001);
}

TEST_F(ServerContractTest, StagingAndSessionParameterTables) {
    // Both inserts use key 1 and fill different columns, which leaves two rows. The reads below
    // therefore need IS NOT NULL to pick the right one.
    run({"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ", "NUMERO ) ", "VALUES ( :CHAVE , :DADOS )"},
        {{"CHAVE", Variant(1)}, {"DADOS", Variant("12,5")}});
    run({"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ", "DATA )", "VALUES ( :CHAVE , :DADOS )"},
        {{"CHAVE", Variant(1)}, {"DADOS", Variant("02/01/1900")}});
    EXPECT_EQ(value({"SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IS NOT "
                     "NULL"})
                  .toDouble(),
              12.5);
    // Checks the type and not the value: the column must arrive as a date, though it is stored as
    // a number.
    EXPECT_EQ(
        value({"SELECT DATA FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND DATA IS NOT NULL"}).type(),
        platform::db::VarType::DateTime);
    // DELETE without FROM is Oracle's form and not valid in SQLite, so this also tests the
    // dialect. It removes both rows staged above.
    run({"DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"}, {{"Chave", Variant(1)}});
    EXPECT_EQ(value({"SELECT COUNT(*) FROM KORVA.CLAUSULA_IN"}).toInt(), 0);

    run({"INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', "
         "1)"});
    // value reads only the first field, which is NAME in this table.
    EXPECT_EQ(value({"select * from korva.korva_session where name like '*BDE*%' order by "
                     "n_value"})
                  .toString(),
              "*BDE*LANGUAGE");
    run({"delete korva.korva_session where name like '*BDE*%'"});
    EXPECT_EQ(value({"SELECT COUNT(*) FROM korva.korva_session"}).toInt(), 0);
}

TEST_F(ServerContractTest, ErrorPathStatementsOfTheModule) {
    // A parameter named by a number is still bound by name, here "1".
    EXPECT_EQ(value({"select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"},
                    {{"1", Variant("ORA-01722: número inválido")}})
                  .toString(),
              "Número inválido.");
    // Makes the routine fail from now on, so the select below must end in an exception that
    // mentions CTB_ONLINE.
    TestServer::simulateAccountingFailure(handle, "KORVA.PERMISSAO_EMPRESA");
    try {
        value({"select korva.permissao_empresa(1) from dual"});
        ADD_FAILURE() << "no accounting failure";
    } catch (const platform::db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("CTB_ONLINE"));
    }
    // Stores the inconsistencies left by the failed call. The failure has to come first, as it is
    // the source of the three rows counted below.
    run({"BEGIN", "  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;", "END;"});
    EXPECT_EQ(value({"SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao"}).toInt(), 3);
    // One block with a routine call and a plain DELETE, both of which must run. Afterwards the
    // recorded and the pending tables are each checked to be empty.
    run({"BEGIN", "  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;",
         "  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;", "END;"});
    EXPECT_EQ(value({"SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao"}).toInt(), 0);
    EXPECT_EQ(value({"SELECT COUNT(*) FROM korva_fis.inconsistencia_pendente"}).toInt(), 0);
}
