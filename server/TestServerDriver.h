#pragma once

#include "platform/db/Driver.h"

#include <memory>

namespace server {

// The data layer's driver over the test server. It attaches only to a handle that
// TestServer::open returned in this process: any other pointer (an ODBC handle, a plain
// sqlite3*) is refused with a message instead of being used as a connection.
class TestServerDriver : public platform::db::Driver {
public:
    TestServerDriver();

    std::unique_ptr<platform::db::Connection> attach(void* handle) override;
    std::unique_ptr<platform::db::Connection> connect(const QStringList& params) override;

private:
    std::unique_ptr<platform::db::Driver> m_sqlite;
};

} // namespace server
