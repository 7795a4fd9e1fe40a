#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;

namespace server {

class ReceivingHistory;
class Statement;

// The server side of one connection: who is connected, the current company, the enabled role,
// the test clock and the failures a test asked for. One per handle of TestServer::open.
class Session {
public:
    Session(sqlite3* db, QString folder, QString user);
    ~Session();

    // The session of a test-server handle; throws DatabaseError for any other handle.
    static Session& of(sqlite3* db);
    static Session* find(sqlite3* db);
    static void add(std::unique_ptr<Session> session);
    static void remove(sqlite3* db);

    sqlite3* db() const { return m_db; }
    const QString& folder() const { return m_folder; }
    const QString& user() const { return m_user; }

    std::optional<std::int64_t> company;
    bool roleEnabled = false;
    bool nlsSet = false;
    // Days added to the machine's clock by SYSDATE.
    double clockOffset = 0;

    // The server clock: day-based local date and time plus the offset.
    double now() const;

    // Makes a routine (by its qualified name, any case) raise message; an empty message clears.
    void setFailure(const QString& routine, const QString& message);
    std::optional<QString> failureOf(const char* routine) const;

    // A statement prepared once for this session and kept until the session ends.
    Statement& statement(const char* sql);

    // What the valuation routines read, kept while the data stays unchanged.
    ReceivingHistory& receivings() { return *m_receivings; }

private:
    sqlite3* m_db;
    QString m_folder;
    QString m_user;
    QHash<QString, QString> m_failures;
    std::unordered_map<const char*, std::unique_ptr<Statement>> m_statements;
    std::unique_ptr<ReceivingHistory> m_receivings;
};

} // namespace server
