#pragma once

#include "Driver.h"

namespace platform::db {

// Driver over unixODBC for the ERP's production server. A host's handle is its connection
// handle (SQLHDBC) from the same driver manager; statements go to the server as written, their
// named parameters bound positionally; rows come in blocks.
class OdbcDriver : public Driver {
public:
    std::unique_ptr<Connection> attach(void* handle) override;
    // Connects through odbcConnectionString(params); messages never show the password.
    std::unique_ptr<Connection> connect(const QStringList& params) override;
};

} // namespace platform::db
