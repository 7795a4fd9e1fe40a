#pragma once

#include "Driver.h"
#include "OdbcServerDialect.h"
#include "OdbcStatement.h"

#include <QHash>
#include <list>
#include <sql.h>

namespace platform::db {

class DatabaseError;

// A session on an ODBC connection handle: a host's (never disconnected nor freed) or one of
// our own (disconnected and freed with its environment at the end). Statements are prepared
// once per text and kept for reuse, a bounded number of them. On PostgreSQL each statement is
// translated from Oracle's SQL first, and the session's private tables are made at the start.
class OdbcConnection : public Connection {
public:
    OdbcConnection(SQLHDBC dbc, SQLHENV ownEnvironment,
                   OdbcServerDialect dialect = OdbcServerDialect::Oracle);
    ~OdbcConnection() override;
    // Makes the session's private tables on PostgreSQL (the ERP's korva.abre_sessao).
    void startSession();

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

    struct Translated {
        QStringList steps;
        ParamValues texts; // parameters the translation adds
    };

    OdbcStatement run(const QString& sql, const ParamValues& params);
    OdbcStatement runStep(const QString& sql, const ParamValues& params);
    Translated translated(const QString& sql);
    OdbcStatement prepare(const QString& sql, const ParamValues& params, QStringList& names);
    void evictIdle();
    void noteFailure(const DatabaseError& error);

    SQLHDBC m_dbc;
    SQLHENV m_ownEnvironment;
    OdbcServerDialect m_dialect;
    QHash<QString, QStringList> m_translations;
    std::list<Cached> m_cache; // least recently used first
    QHash<QString, std::list<Cached>::iterator> m_index;
    // Set once an error said the server is gone; shared with the cursors.
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

} // namespace platform::db
