#include "TestServerDriver.h"

#include "Session.h"
#include "TestServer.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqliteDriver.h"

namespace server {

TestServerDriver::TestServerDriver() {
    auto opener = [](const QStringList& params) {
        return TestServer::open(platform::db::paramValue(params, QStringLiteral("SERVER NAME")),
                                platform::db::paramValue(params, QStringLiteral("USER NAME")));
    };
    m_sqlite = std::make_unique<platform::db::SqliteDriver>(TestServer::dialect(), opener,
                                                            TestServer::close);
}

std::unique_ptr<platform::db::Connection> TestServerDriver::attach(void* handle) {
    // The registry compares pointers only: a foreign handle is never dereferenced.
    if (!handle || !Session::find(static_cast<sqlite3*>(handle)))
        throw platform::db::DatabaseError(QStringLiteral(
            "O handle recebido não é uma conexão do servidor de teste aberta neste processo. "
            "Verifique a configuração KORVA_DRIVER (Driver em [Conexao]): o host usa "
            "\"servidor-teste\" ou \"odbc\"?"));
    return m_sqlite->attach(handle);
}

std::unique_ptr<platform::db::Connection> TestServerDriver::connect(const QStringList& params) {
    return m_sqlite->connect(params);
}

} // namespace server
