#include "platform/db/OdbcConnectionString.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcDriver.h"

#include <gtest/gtest.h>

using platform::db::withoutSecrets;

TEST(OdbcConnectionString, SecretsAreMaskedInAnyCaseBracedOrNot) {
    const struct {
        const char* text;
        const char* masked;
    } cases[] = {
        {"DRIVER=x;Database=d;PWD=SrvSecret77", "DRIVER=x;Database=d;PWD=***"},
        {"pwd=SrvSecret77;UID=u", "pwd=***;UID=u"},
        {"DSN=d; Password = SrvSecret77 ;UID=u", "DSN=d; Password = ***;UID=u"},
        {"DSN=d;PASSWORD={Srv;Secret}}77};UID=u", "DSN=d;PASSWORD=***;UID=u"},
        {"DSN=d;PwD={SrvSecret77", "DSN=d;PwD=***"},
        {"conexão \"DSN=d;PWD=SrvSecret77\" recusada", "conexão \"DSN=d;PWD=***"},
        {"DSN=d;PWD=Srv\nSecret77;UID=u", "DSN=d;PWD=***;UID=u"},
        // A message may quote the key after anything but a letter, a digit or "_".
        {"falhou: PWD=SrvSecret77 (DSN=d)", "falhou: PWD=***"},
        {"DSN=d;UID=u\tPWD=SrvSecret77;", "DSN=d;UID=u\tPWD=***;"},
        {"chave 'PWD=SrvSecret77';UID=u", "chave 'PWD=***;UID=u"},
        {"{PWD=SrvSecret77}", "{PWD=***"},
        {"(PASSWORD={SrvSecret77}) recusada", "(PASSWORD=***) recusada"},
        {"[pwd=SrvSecret77]", "[pwd=***"},
        {"UID=u,PWD=SrvSecret77", "UID=u,PWD=***"},
        {"DSN=d;XPWD=visivel;MyPassword=visivel;PWD_OLD=visivel",
         "DSN=d;XPWD=visivel;MyPassword=visivel;PWD_OLD=visivel"},
        {"password authentication failed", "password authentication failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked)) << c.text;
}

// A connection string as the data source name: the failure shows it without its password.
TEST(OdbcConnectionString, AFailedConnectionShowsNoPasswordOfTheServerName) {
    for (const char* server : {"DRIVER={korva-nao-existe};Database=d;PWD=SrvSecret77",
                               "DRIVER={korva-nao-existe};Database=d;password={SrvSecret77}"}) {
        platform::db::OdbcDriver driver;
        try {
            driver.connect({QStringLiteral("SERVER NAME=") + QString::fromLatin1(server),
                            QStringLiteral("USER NAME=u")});
            ADD_FAILURE() << "connected to " << server;
        } catch (const platform::db::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains("Fonte de dados: \"DRIVER={korva-nao-existe}"))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("SrvSecret77")) << e.message().toStdString();
        }
    }
}
