#pragma once

#include "platform/db/Query.h"

namespace lookup {

// Closes a query when the scope ends, also when it fails: the grid is empty between calls.
class FechaConsulta {
public:
    explicit FechaConsulta(platform::db::Query* query) : m_query(query) {}
    ~FechaConsulta() { m_query->close(); }
    FechaConsulta(const FechaConsulta&) = delete;
    FechaConsulta& operator=(const FechaConsulta&) = delete;

private:
    platform::db::Query* m_query;
};

} // namespace lookup
