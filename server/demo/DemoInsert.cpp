/*
 * Prepares an SQLite statement, runs it once per set of bound values and turns a failure into a
 * DatabaseError.
 */
#include "DemoInsert.h"

#include "platform/db/DatabaseError.h"

namespace server {

DemoInsert::DemoInsert(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the statement is finalized
        // here.
        sqlite3_finalize(m_stmt);
        throw platform::db::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

DemoInsert::~DemoInsert() {
    sqlite3_finalize(m_stmt);
}

void DemoInsert::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE) {
        // The message is copied first, since later calls on the connection can overwrite it.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw platform::db::DatabaseError(message);
    }
    sqlite3_reset(m_stmt);
}

} // namespace server
