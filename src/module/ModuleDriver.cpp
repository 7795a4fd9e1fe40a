#include "ModuleDriver.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcDriver.h"
#include "server/TestServer.h"

using platform::db::Connection;
using platform::db::DatabaseError;

namespace {
// A setting nobody can use: every connection tells what is wrong with it.
class MisconfiguredDriver : public platform::db::Driver {
public:
    explicit MisconfiguredDriver(QString kind) : m_kind(std::move(kind)) {}
    std::unique_ptr<Connection> attach(void*) override { throw error(); }
    std::unique_ptr<Connection> connect(const QStringList&) override { throw error(); }

private:
    DatabaseError error() const {
        return DatabaseError(QStringLiteral("Tipo de conexão \"%1\" desconhecido na configuração "
                                            "KORVA_DRIVER (Driver em [Conexao]): use \"odbc\" ou "
                                            "\"servidor-teste\".")
                                 .arg(m_kind));
    }
    QString m_kind;
};
} // namespace

// Runs at library load: no static object of this file may be needed.
void registerModuleDriver(const QString& kind) {
    const QString driverName = QStringLiteral("ORACLE");
    const QString chosen = kind.trimmed().toLower();
    if (chosen.isEmpty() || chosen == QLatin1String("servidor-teste"))
        server::TestServer::registerDriver();
    else if (chosen == QLatin1String("odbc"))
        platform::db::Database::registerDriver(driverName,
                                               std::make_shared<platform::db::OdbcDriver>());
    else
        platform::db::Database::registerDriver(driverName,
                                               std::make_shared<MisconfiguredDriver>(kind));
}
