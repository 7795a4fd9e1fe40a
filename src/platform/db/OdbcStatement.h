#pragma once

#include "OdbcParameters.h"

#include <sql.h>
#include <utility>

namespace platform::db {

// A prepared statement borrowed from its connection's cache for one run, with the buffers of
// its parameters. Given back closed, unbound and ready for the next run; a statement that was
// not cached is freed instead.
class OdbcStatement {
public:
    OdbcStatement(SQLHSTMT stmt, bool* inUse) : m_stmt(stmt), m_inUse(inUse) {}
    OdbcStatement(OdbcStatement&& other) noexcept { *this = std::move(other); }
    OdbcStatement& operator=(OdbcStatement&& other) noexcept;
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;
    ~OdbcStatement();

    SQLHSTMT get() const { return m_stmt; }
    // Hands the statement over to the caller, who then frees it.
    SQLHSTMT release() { return std::exchange(m_stmt, nullptr); }
    OdbcParameters& parameters() { return m_parameters; }

private:
    SQLHSTMT m_stmt = nullptr;
    bool* m_inUse = nullptr;
    OdbcParameters m_parameters;
};

} // namespace platform::db
