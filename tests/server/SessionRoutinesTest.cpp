/*
 * Tests the routines that read or change the state of a connection: user, clock, current company,
 * NLS flag, role and simulated failures. Most cases call a routine by its quoted name through
 * scalar or errorOf, then confirm the effect with a second routine or on the Session object. State
 * belongs to one server, and ServerFixture opens a new one per test, so nothing carries over
 * except the password variable, which RolePasswordEnvironment clears.
 */
#include "ServerFixture.h"
#include "platform/db/Variant.h"
#include "server/ServerSettings.h"
#include "server/Session.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using server::TestServer;

namespace {

// Sets or clears the role password variable for one test.
class RolePasswordEnvironment {
public:
    // A null array removes the variable, while an empty but non-null one would set it to an empty
    // value.
    explicit RolePasswordEnvironment(const QByteArray& value) {
        if (value.isNull())
            qunsetenv("KORVA_ROLE_PASSWORD");
        else
            qputenv("KORVA_ROLE_PASSWORD", value);
    }
    // Runs even when an ASSERT leaves the test early. It clears the variable and does not bring
    // back an earlier value.
    ~RolePasswordEnvironment() { qunsetenv("KORVA_ROLE_PASSWORD"); }
};

using SessionRoutinesTest = ServerFixture;

} // namespace

TEST_F(SessionRoutinesTest, UserIsTheConnectedNameInUpperCase) {
    EXPECT_EQ(scalar("SELECT \"USER\"()").toString(), "DEMO");
    // A server opened without a user name falls back to DEMO.
    sqlite3* other = TestServer::open(QString(), QString());
    EXPECT_EQ(TestServer::session(other).user(), "DEMO");
    TestServer::close(other);
}

TEST_F(SessionRoutinesTest, SysdateFollowsTheClockAndItsOffset) {
    // Readings taken before and after enclose the server's own, so the test does not depend on its
    // speed. The margin of 1e-6 days is about 0.09 seconds.
    const double before = platform::db::now();
    const double sysdate = scalar("SELECT \"SYSDATE\"()").toDouble();
    EXPECT_GE(sysdate, before - 1e-6);
    EXPECT_LE(sysdate, platform::db::now() + 1e-6);

    // The offset is in days, so -0.5 sets the clock back twelve hours. The tolerance of 0.01 days
    // below is about 14 minutes, far less than the shift.
    TestServer::setClockOffset(db, -0.5);
    const double shifted = scalar("SELECT \"SYSDATE\"()").toDouble();
    EXPECT_NEAR(shifted, platform::db::now() - 0.5, 0.01);
}

TEST_F(SessionRoutinesTest, CurrentCompanyStartsEmptyAndFollowsSetEmpresa) {
    // No company chosen yet reads as NULL and not as 0.
    EXPECT_FALSE(scalar("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()").isValid());
    // SET_EMPRESA is a procedure in use, so calling it through SELECT gives NULL; its effect shows
    // in the next read.
    EXPECT_FALSE(scalar("SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"(5)").isValid());
    EXPECT_EQ(scalar("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()").toInt(), 5);
    // Numeric text is accepted and converted, so '7' becomes company 7.
    scalar("SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"('7')");
    EXPECT_EQ(scalar("SELECT \"korva.pkg_korva.get_empresa\"()").toInt(), 7);
    EXPECT_EQ(errorOf("SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"('sete')"),
              "ORA-01722: número inválido");
    // The refused call has left the previous company in place.
    EXPECT_EQ(scalar("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()").toInt(), 7);
}

TEST_F(SessionRoutinesTest, NlsParametersAreRecorded) {
    EXPECT_FALSE(TestServer::session(db).nlsSet);
    scalar("SELECT \"KORVA.SET_NLS_PARAMETERS\"()");
    EXPECT_TRUE(TestServer::session(db).nlsSet);
}

TEST_F(SessionRoutinesTest, PermissaoEmpresaFollowsTheUsersGrants) {
    // DEMO is the connected user. The row for OUTRO shows that another user's grant on company 2
    // does not count.
    exec("INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('DEMO', 1), ('DEMO', 3), ('OUTRO', 2)");
    const struct {
        // Put into the statement as SQL, so '3' in quotes tests a text argument and NULL a real
        // SQL NULL.
        const char* argument;
        int expected;
    } cases[] = {{"1", 1}, {"3", 1}, {"'3'", 1}, {"2", 0}, {"4", 0}, {"NULL", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT \"KORVA.PERMISSAO_EMPRESA\"(%1)")
                             .arg(QString::fromLatin1(c.argument)))
                      .toInt(),
                  c.expected)
            << c.argument;
}

TEST_F(SessionRoutinesTest, RoleNeedsTheConfiguredPasswordWhichNoMessageShows) {
    const QByteArray password = "K7P8B0O9P6H5I0A7G5I5U6K3C2B5L";
    RolePasswordEnvironment environment(password);

    // The message may reveal neither the password that was tried nor the configured one, since
    // error texts reach users.
    const QString wrong = errorOf("SELECT \"KORVA.SET_ROLE\"('KORVA_USER', 'SEGREDO123')");
    EXPECT_TRUE(wrong.startsWith("ORA-01979:")) << wrong.toStdString();
    EXPECT_FALSE(wrong.contains("SEGREDO123"));
    EXPECT_FALSE(wrong.contains(QString::fromLatin1(password)));
    EXPECT_FALSE(TestServer::session(db).roleEnabled);

    // An unknown role has its own code, distinct from a wrong password.
    EXPECT_TRUE(errorOf("SELECT \"KORVA.SET_ROLE\"('OUTRO_PAPEL', 'x')").startsWith("ORA-01919"));

    // The role name is accepted in lower case. An empty result from errorOf means that the call
    // succeeded.
    EXPECT_EQ(errorOf(QStringLiteral("SELECT \"KORVA.SET_ROLE\"('korva_user', '%1')")
                          .arg(QString::fromLatin1(password))),
              QString());
    EXPECT_TRUE(TestServer::session(db).roleEnabled);
}

TEST_F(SessionRoutinesTest, RoleFailsWhenNoPasswordIsConfigured) {
    // The null array takes the unset branch, and an in-memory server has no folder with a settings
    // file, so no password is configured at all.
    RolePasswordEnvironment environment(QByteArray{});
    EXPECT_TRUE(errorOf("SELECT \"KORVA.SET_ROLE\"('KORVA_USER', '')").startsWith("ORA-01979"));
}

TEST(SessionRoleFile, PasswordComesFromTheSettingsFileOfTheFolder) {
    // Clears the variable so that the password can only come from the file.
    RolePasswordEnvironment environment(QByteArray{});
    QTemporaryDir folder;
    {
        // Lives in its own block because QSettings writes its values at the latest when destroyed,
        // and the file must be on disk before the server opens the folder.
        QSettings file(QDir(folder.path()).filePath(server::ServerSettings::fileName()),
                       QSettings::IniFormat);
        file.setValue("role/password", "ARQUIVO42");
    }
    sqlite3* db = TestServer::open(folder.path(), "demo");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"KORVA.SET_ROLE\"('KORVA_USER', 'ARQUIVO42')", -1, &stmt,
                       nullptr);
    // The routine runs during this step, so getting a row means that the password was accepted.
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    sqlite3_finalize(stmt);
    EXPECT_TRUE(TestServer::session(db).roleEnabled);
    TestServer::close(db);
}

TEST_F(SessionRoutinesTest, SimulatedFailureRaisesItsMessageUntilCleared) {
    // The name is given in lower case and the call below uses capitals; both mean the same
    // routine.
    TestServer::setFailure(db, "korva.pkg_korva.get_empresa", "ORA-20005: falha de teste");
    EXPECT_EQ(errorOf("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()"), "ORA-20005: falha de teste");
    // A NULL message removes the simulated failure, and the routine answers again.
    scalar("SELECT \"KORVA.SIMULA_FALHA\"('KORVA.PKG_KORVA.GET_EMPRESA', NULL)");
    EXPECT_EQ(errorOf("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()"), QString());

    // The SQL routine sets failures just as setFailure does, also for a built-in such as USER.
    scalar("SELECT \"KORVA.SIMULA_FALHA\"('USER', 'ORA-01017: usuário/senha inválidos')");
    EXPECT_EQ(errorOf("SELECT \"USER\"() FROM DUAL"), "ORA-01017: usuário/senha inválidos");
}
