#pragma once

#include "Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {

// Values bound to a statement, by parameter name as written in the statement.
using ParamValues = std::vector<std::pair<QString, Variant>>;

class RowStore;

// Rows of one running SELECT, read forward only.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual QStringList columns() const = 0;
    // Appends the next row to rows; false at the end of the data.
    virtual bool fetch(RowStore& rows) = 0;
};

// One session on a server, either attached to a foreign handle or owned.
class Connection {
public:
    virtual ~Connection() = default;
    virtual std::unique_ptr<Cursor> query(const QString& sql, const ParamValues& params) = 0;
    virtual void execute(const QString& sql, const ParamValues& params) = 0;
    // Number of rows a SELECT would yield, counted on the server.
    virtual qint64 count(const QString& sql, const ParamValues& params) = 0;
    virtual void* handle() const = 0;
    // False once the server is known to be gone.
    virtual bool alive() const { return true; }
};

class Driver {
public:
    virtual ~Driver() = default;
    // Wraps a connection handle that stays its owner's.
    virtual std::unique_ptr<Connection> attach(void* handle) = 0;
    // Opens a connection of its own from NAME=VALUE parameters.
    virtual std::unique_ptr<Connection> connect(const QStringList& params) = 0;
};

} // namespace platform::db
