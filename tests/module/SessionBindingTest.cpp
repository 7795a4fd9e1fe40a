#include "module/SessionBinding.h"

#include "ModuleFixture.h"
#include "platform/db/DatabaseError.h"
#include "routines/DatabaseRoutines.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace {
int activeLanguage() {
    return DataModule_Library->siLangDispatcher_Main->activeLanguage();
}
} // namespace

using SessionBinding = ModuleFixture;

TEST_F(SessionBinding, TakesTheHostRowsInOrderAndConsumesThem) {
    exec("INSERT INTO KORVA.KORVA_SESSION (name, c_value, n_value) VALUES "
         "('*BDE*LANGUAGE', '3', 2), ('*BDE*DEFAULT COMPANY', '5', 1), ('OUTRO', 'x', 3)");
    const QString companyBefore = scalar("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()");
    BindToHostSession(handle);
    EXPECT_EQ(database().params(), (QStringList{"DEFAULT COMPANY=5", "LANGUAGE=3"}));
    EXPECT_EQ(activeLanguage(), 3);
    EXPECT_TRUE(database().attached());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE name LIKE '*BDE*%'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION"), "1");
    EXPECT_EQ(scalar("SELECT \"KORVA.PKG_KORVA.GET_EMPRESA\"()"), companyBefore);
}

TEST_F(SessionBinding, ParameterEdgeCases) {
    struct Case {
        const char* rows;
        QStringList params;
        int language;
    };
    const Case cases[] = {
        {"", {}, 1},
        {"('*BDE*LAN*BDE*GUAGE', '2', 1)", {"LANGUAGE=2"}, 2},
        {"('*BDE*FILTRO', 'A=B=C', 1), ('*BDE*LANGUAGE', 'x', 2)",
         {"FILTRO=A=B=C", "LANGUAGE=x"},
         1},
        {"('*BDE*LANGUAGE', '', 1)", {"LANGUAGE="}, 1},
    };
    for (const Case& c : cases) {
        if (*c.rows)
            exec(("INSERT INTO KORVA.KORVA_SESSION (name, c_value, n_value) VALUES " +
                  std::string(c.rows))
                     .c_str());
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
        BindToHostSession(handle);
        EXPECT_EQ(database().params(), c.params) << c.rows;
        EXPECT_EQ(activeLanguage(), c.language) << c.rows;
        if (!c.params.isEmpty()) {
            EXPECT_EQ(database().paramValue(c.params.first().section('=', 0, 0)),
                      c.params.first().section('=', 1))
                << c.rows;
        }
    }
}

TEST_F(SessionBinding, ASecondBindingTakesOnlyNewRows) {
    exec("INSERT INTO KORVA.KORVA_SESSION (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', "
         "1)");
    BindToHostSession(handle);
    exec("INSERT INTO KORVA.KORVA_SESSION (name, c_value, n_value) VALUES ('*BDE*X', 'y', 1)");
    BindToHostSession(handle);
    EXPECT_EQ(database().params(), QStringList{"X=y"});
    EXPECT_EQ(activeLanguage(), 1);
}

TEST_F(SessionBinding, NullHandleFailsClearlyAndAWorkingBindingFollows) {
    EXPECT_THROW(BindToHostSession(nullptr), platform::db::DatabaseError);
    BindToHostSession(handle);
    EXPECT_TRUE(database().attached());
}

TEST_F(SessionBinding, AQueryBeforeBindingConnectsByItself) {
    QTemporaryDir folder;
    qputenv("KORVA_SERVER_NAME", folder.path().toUtf8());
    qputenv("KORVA_ROLE_PASSWORD", "SENHADOPAPEL");
    database().setParams(TDataModule_Library::initialParams());
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
    EXPECT_TRUE(database().connected());
    EXPECT_FALSE(database().attached());
    qunsetenv("KORVA_SERVER_NAME");
    qunsetenv("KORVA_ROLE_PASSWORD");
}

TEST_F(SessionBinding, StandaloneConnectionWithoutRolePasswordFailsClearly) {
    QTemporaryDir folder;
    qputenv("KORVA_SERVER_NAME", folder.path().toUtf8());
    qunsetenv("KORVA_ROLE_PASSWORD");
    database().setParams(TDataModule_Library::initialParams());
    try {
        EmpresaAtual();
        FAIL();
    } catch (const platform::db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("senha do papel")) << e.message().toStdString();
    }
    EXPECT_FALSE(database().connected());
    qunsetenv("KORVA_SERVER_NAME");
}

// The module reads the role password from its settings file and the server from its folder's,
// so that a wrong password is a real mismatch.
TEST_F(SessionBinding, RolePasswordsOfAnySpellingEnableTheRoleAndNeverShow) {
    qunsetenv("KORVA_ROLE_PASSWORD");
    qunsetenv("KORVA_SERVER_NAME");
    const char* const senhas[] = {"Sec:ret9Part",       "O'Brien:2024",   "aspas\"duplas\"",
                                  "com espaço e :dois", "Senhação Única", ":inicio -- fim",
                                  "/*nada*/ 'x' \"\""};
    for (const char* senha : senhas) {
        SCOPED_TRACE(senha);
        const QString password = QString::fromUtf8(senha);
        QTemporaryDir folder;
        QSettings module(folder.filePath("korva-modulo.ini"), QSettings::IniFormat);
        module.setValue("Conexao/ServerName", folder.path());
        module.setValue("Conexao/RolePassword", password);
        module.sync();
        qputenv("KORVA_SETTINGS_FILE", QFile::encodeName(module.fileName()));
        QSettings server(folder.filePath("server.ini"), QSettings::IniFormat);
        for (const bool right : {true, false}) {
            server.setValue("role/password", right ? password : QStringLiteral("OUTRA"));
            server.sync();
            database().close();
            database().setParams(TDataModule_Library::initialParams());
            QString message;
            try {
                EXPECT_EQ(EmpresaAtual().toInt(), 1);
            } catch (const platform::db::DatabaseError& e) {
                message = e.message();
            }
            // Oracle's quoted names hold no '"': such a password is refused before it is sent.
            const bool acceptable = !password.contains(QLatin1Char('"'));
            EXPECT_EQ(message.isEmpty(), right && acceptable) << message.toStdString();
            if (right && acceptable)
                continue;
            EXPECT_TRUE(message.contains(acceptable ? "ORA-01979" : "tem o caractere \""))
                << message.toStdString();
            for (const QString& part : password.split(QRegularExpression("[^\\w]+")))
                if (part.size() >= 3) {
                    EXPECT_FALSE(message.contains(part)) << message.toStdString();
                }
        }
    }
    database().close();
    qunsetenv("KORVA_SETTINGS_FILE");
}
