#include "ModuleDriver.h"

#include "TestServerPlugin.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcDriver.h"

#include <QtDebug>

using platform::db::Connection;
using platform::db::DatabaseError;

namespace {
// A setting nobody can use: every connection tells what is wrong with it, and no other kind of
// database is tried in its place.
class UnusableDriver : public platform::db::Driver {
public:
    explicit UnusableDriver(QString message) : m_message(std::move(message)) {}
    std::unique_ptr<Connection> attach(void*) override { throw DatabaseError(m_message); }
    std::unique_ptr<Connection> connect(const QStringList&) override {
        throw DatabaseError(m_message);
    }

private:
    QString m_message;
};

std::shared_ptr<platform::db::Driver> driverFor(const QString& kind, const QString& dialect) {
    const QString chosen = kind.trimmed().toLower();
    if (chosen.isEmpty() || chosen == QLatin1String("odbc"))
        return std::make_shared<platform::db::OdbcDriver>(dialect);
    if (chosen == QLatin1String("servidor-teste")) {
        try {
            return loadTestServerDriver();
        } catch (const DatabaseError& error) {
            qWarning().noquote() << error.message();
            return std::make_shared<UnusableDriver>(error.message());
        }
    }
    return std::make_shared<UnusableDriver>(
        QStringLiteral("Tipo de conexão \"%1\" desconhecido na configuração KORVA_DRIVER (Driver "
                       "em [Conexao]): use \"odbc\" ou \"servidor-teste\".")
            .arg(kind));
}
} // namespace

// Runs at library load: no static object of this file may be needed.
void registerModuleDriver(const QString& kind, const QString& dialect) {
    platform::db::Database::registerDriver(QStringLiteral("ORACLE"), driverFor(kind, dialect));
}
