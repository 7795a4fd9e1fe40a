#include "Session.h"

#include "ReceivingHistory.h"
#include "SqlExec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Variant.h"

#include <map>
#include <mutex>
#include <sqlite3.h>

namespace server {

namespace {
// Never destroyed: a connection may be closed from another library's exit handler (a module
// that was never unloaded) after this library's statics would have gone.
std::mutex& registryMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::map<sqlite3*, std::unique_ptr<Session>>& registry() {
    static auto* sessions = new std::map<sqlite3*, std::unique_ptr<Session>>;
    return *sessions;
}
} // namespace

Session::Session(sqlite3* db, QString folder, QString user)
    : m_db(db), m_folder(std::move(folder)), m_user(std::move(user)),
      m_receivings(std::make_unique<ReceivingHistory>(db)) {}

Session::~Session() = default;

Session& Session::of(sqlite3* db) {
    if (Session* session = find(db))
        return *session;
    throw platform::db::DatabaseError(
        QStringLiteral("A conexão não pertence a um servidor de teste aberto."));
}

Session* Session::find(sqlite3* db) {
    std::lock_guard lock(registryMutex());
    const auto it = registry().find(db);
    return it == registry().end() ? nullptr : it->second.get();
}

void Session::add(std::unique_ptr<Session> session) {
    std::lock_guard lock(registryMutex());
    sqlite3* db = session->db();
    registry()[db] = std::move(session);
}

void Session::remove(sqlite3* db) {
    std::unique_ptr<Session> gone;
    std::lock_guard lock(registryMutex());
    const auto it = registry().find(db);
    if (it == registry().end())
        return;
    gone = std::move(it->second);
    registry().erase(it);
}

double Session::now() const {
    return platform::db::now() + clockOffset;
}

void Session::setFailure(const QString& routine, const QString& message) {
    if (message.isEmpty())
        m_failures.remove(routine.toUpper());
    else
        m_failures.insert(routine.toUpper(), message);
}

std::optional<QString> Session::failureOf(const char* routine) const {
    if (m_failures.isEmpty())
        return std::nullopt;
    const auto it = m_failures.constFind(QString::fromLatin1(routine).toUpper());
    if (it == m_failures.constEnd())
        return std::nullopt;
    return *it;
}

Statement& Session::statement(const char* sql) {
    std::unique_ptr<Statement>& slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<Statement>(m_db, sql);
    return *slot;
}

} // namespace server
