#pragma once

struct sqlite3;

namespace server {

// The tables, views, indexes and triggers of the ERP schemas that the module and the server
// routines use. Creation is idempotent: reopening a server folder keeps its data.
class Schema {
public:
    // Creates whatever is missing on a connection with the six schemas attached.
    static void create(sqlite3* db);
};

} // namespace server
