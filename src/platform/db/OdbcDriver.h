#pragma once

#include "Driver.h"

namespace platform::db {

// Driver over unixODBC for the ERP's production server. A host's handle is its connection
// handle (SQLHDBC) from the same driver manager; statements go to the server as written, their
// named parameters bound positionally; rows come in blocks.
class OdbcDriver : public Driver {
public:
    // dialectSetting: "oracle" (statements go as written), "postgresql" (translated from
    // Oracle's SQL), or empty to learn it from the server's name (SQL_DBMS_NAME).
    explicit OdbcDriver(QString dialectSetting = QStringLiteral("oracle"))
        : m_dialectSetting(std::move(dialectSetting)) {}

    std::unique_ptr<Connection> attach(void* handle) override;
    // Connects through odbcConnectionString(params); messages never show the password.
    std::unique_ptr<Connection> connect(const QStringList& params) override;

private:
    QString m_dialectSetting;
};

} // namespace platform::db
