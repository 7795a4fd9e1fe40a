#pragma once

#include "Driver.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class Query;

// Value after the first "=" of the first NAME=VALUE line whose name matches in any case.
QString paramValue(const QStringList& params, const QString& key);

// A named database: a parameter list and at most one connection, foreign or owned.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* owner = nullptr);
    ~Database() override;

    // Registry of named databases; names match in any letter case.
    static Database* find(const QString& name);
    static Database& byName(const QString& name);
    static void registerDriver(const QString& name, std::shared_ptr<Driver> driver);

    QString databaseName() const { return m_name; }
    void setDatabaseName(const QString& name) { m_name = name; }
    void setDriverName(const QString& name) { m_driverName = name; }

    QStringList params() const { return m_params; }
    void setParams(const QStringList& params);
    QString paramValue(const QString& key) const { return db::paramValue(m_params, key); }

    // Adopts a handle owned by someone else; no after-connect event runs.
    void attach(void* handle);
    // Opens a connection of its own from the parameter list, then runs the after-connect event.
    void open();
    // Drops the connection; a foreign handle is left open.
    void close();
    // A connection whose server is gone no longer counts.
    bool connected() const { return m_connection && m_connection->alive(); }
    bool attached() const { return m_connection && m_foreign; }
    void* handle() const;

    // The live connection, connecting by itself when none is there or when its own one was lost.
    Connection& connection();
    void closeDataSets();

    std::function<void(Database&)> afterConnect;

private:
    friend class Query;
    void addDataSet(Query* query);
    void removeDataSet(Query* query);
    Driver& driver() const;

    QString m_name;
    QString m_driverName = QStringLiteral("ORACLE");
    QStringList m_params;
    std::unique_ptr<Connection> m_connection;
    bool m_foreign = false;
    std::vector<Query*> m_dataSets;
};

} // namespace platform::db
