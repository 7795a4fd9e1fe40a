#include "SqlExec.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

namespace server {

namespace {
[[noreturn]] void fail(sqlite3* db) {
    throw platform::db::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}
} // namespace

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw platform::db::DatabaseError(message);
    }
}

void exec(sqlite3* db, const QString& sql) {
    exec(db, sql.toUtf8().constData());
}

Transaction::Transaction(sqlite3* db) : m_db(db), m_open(sqlite3_get_autocommit(db) != 0) {
    if (m_open)
        exec(m_db, "BEGIN");
}

Transaction::~Transaction() {
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    if (!m_open)
        return;
    exec(m_db, "COMMIT");
    m_open = false;
}

Statement::Statement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        fail(db);
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::run() {
    while (step()) {
    }
    sqlite3_reset(m_stmt);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw platform::db::DatabaseError(message);
    }
    return false;
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
}

} // namespace server
