#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// Runs one or more statements without parameters; throws DatabaseError with SQLite's message.
void exec(sqlite3* db, const char* sql);
void exec(sqlite3* db, const QString& sql);

// BEGIN on construction, ROLLBACK on destruction unless committed. Inside a transaction already
// open it does nothing: the outer one commits or rolls back.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    sqlite3* m_db;
    bool m_open;
};

// A statement prepared once and finalized with the object.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    // Steps a statement that yields no row, then resets it for the next binding.
    void run();
    // Steps once; true when a row is there. reset() ends the use.
    bool step();
    void reset();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace server
