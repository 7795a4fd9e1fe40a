#include "Database.h"

#include "DatabaseError.h"
#include "Query.h"

#include <QHash>
#include <algorithm>

namespace platform::db {

namespace {
// Never destroyed: a database owned by a window may end in an exit handler that runs after this
// library's statics would have gone (a host that never unloads the module).
std::vector<Database*>& registry() {
    static auto* databases = new std::vector<Database*>;
    return *databases;
}

QHash<QString, std::shared_ptr<Driver>>& drivers() {
    static auto* map = new QHash<QString, std::shared_ptr<Driver>>;
    return *map;
}
} // namespace

Database::Database(QObject* owner) : QObject(owner) {
    registry().push_back(this);
}

Database::~Database() {
    close();
    std::erase(registry(), this);
}

Database* Database::find(const QString& name) {
    for (Database* db : registry())
        if (db->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

Database& Database::byName(const QString& name) {
    if (Database* db = find(name))
        return *db;
    throw DatabaseError(QStringLiteral("Banco de dados \"%1\" não encontrado.").arg(name));
}

void Database::registerDriver(const QString& name, std::shared_ptr<Driver> driver) {
    drivers().insert(name.toUpper(), std::move(driver));
}

void Database::setParams(const QStringList& params) {
    if (connected())
        throw DatabaseError(
            QStringLiteral("Não é possível alterar os parâmetros de um banco de dados conectado."));
    m_params = params;
}

QString paramValue(const QStringList& params, const QString& key) {
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

Driver& Database::driver() const {
    const auto it = drivers().constFind(m_driverName.toUpper());
    if (it == drivers().constEnd() || !*it)
        throw DatabaseError(QStringLiteral("Driver \"%1\" não disponível.").arg(m_driverName));
    return **it;
}

void Database::attach(void* handle) {
    if (handle == nullptr)
        throw DatabaseError(
            QStringLiteral("Handle de banco de dados nulo: não há conexão a adotar."));
    close();
    m_connection = driver().attach(handle);
    m_foreign = true;
}

void Database::open() {
    if (connected())
        return;
    m_connection = driver().connect(m_params);
    m_foreign = false;
    try {
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        m_connection.reset();
        throw;
    }
}

void Database::close() {
    closeDataSets();
    m_connection.reset();
    m_foreign = false;
}

void* Database::handle() const {
    return m_connection ? m_connection->handle() : nullptr;
}

Connection& Database::connection() {
    if (m_connection && !m_foreign && !m_connection->alive())
        close();
    if (!m_connection)
        open();
    return *m_connection;
}

void Database::closeDataSets() {
    const std::vector<Query*> open = m_dataSets;
    for (Query* query : open)
        query->close();
}

void Database::addDataSet(Query* query) {
    if (std::find(m_dataSets.begin(), m_dataSets.end(), query) == m_dataSets.end())
        m_dataSets.push_back(query);
}

void Database::removeDataSet(Query* query) {
    std::erase(m_dataSets, query);
}

} // namespace platform::db
