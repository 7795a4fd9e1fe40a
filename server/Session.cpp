#include "Session.h"

#include "SqlExec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Variant.h"

#include <map>
#include <mutex>
#include <sqlite3.h>

namespace server {

namespace {
constexpr std::size_t kMemoLimit = 200000;

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<sqlite3*, std::unique_ptr<Session>>& registry() {
    static std::map<sqlite3*, std::unique_ptr<Session>> sessions;
    return sessions;
}
} // namespace

Session::Session(sqlite3* db, QString folder, QString user)
    : m_db(db), m_folder(std::move(folder)), m_user(std::move(user)) {}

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

std::optional<std::optional<double>> Session::recall(const std::string& key) {
    const std::uint64_t stamp = dataStamp();
    if (stamp != m_memoStamp) {
        m_memo.clear();
        m_memoStamp = stamp;
        return std::nullopt;
    }
    const auto it = m_memo.find(key);
    if (it == m_memo.end())
        return std::nullopt;
    return it->second;
}

void Session::remember(const std::string& key, std::optional<double> value) {
    if (m_memo.size() >= kMemoLimit)
        m_memo.clear();
    m_memo.emplace(key, value);
}

// Changes by this connection show in its change counter; commits of other connections in the
// data version of the material schema's file.
std::uint64_t Session::dataStamp() const {
    unsigned int version = 0;
    sqlite3_file_control(m_db, "KORVA_MAT", SQLITE_FCNTL_DATA_VERSION, &version);
    return (static_cast<std::uint64_t>(version) << 40) ^
           static_cast<std::uint64_t>(sqlite3_total_changes64(m_db));
}

} // namespace server
