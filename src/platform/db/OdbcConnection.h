#pragma once

#include "Driver.h"
#include "OdbcStatement.h"

#include <QHash>
#include <list>
#include <sql.h>

namespace platform::db {

class DatabaseError;

// A session on an ODBC connection handle: a host's (never disconnected nor freed) or one of
// our own (disconnected and freed with its environment at the end). Statements are prepared
// once per text and kept for reuse, a bounded number of them.
class OdbcConnection : public Connection {
public:
    OdbcConnection(SQLHDBC dbc, SQLHENV ownEnvironment);
    ~OdbcConnection() override;

    std::unique_ptr<Cursor> query(const QString& sql, const ParamValues& params) override;
    void execute(const QString& sql, const ParamValues& params) override;
    qint64 count(const QString& sql, const ParamValues& params) override;
    void* handle() const override { return m_dbc; }
    bool alive() const override;

private:
    struct Cached {
        QString sql;
        SQLHSTMT stmt;
        QStringList names;
        bool inUse;
    };

    OdbcStatement run(const QString& sql, const ParamValues& params);
    OdbcStatement prepare(const QString& sql, QStringList& names);
    void evictIdle();
    void noteFailure(const DatabaseError& error);

    SQLHDBC m_dbc;
    SQLHENV m_ownEnvironment;
    std::list<Cached> m_cache; // least recently used first
    QHash<QString, std::list<Cached>::iterator> m_index;
    // Set once an error said the server is gone; shared with the cursors.
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

} // namespace platform::db
