#include "OdbcStatement.h"

#include <sqlext.h>
#include <utility>

namespace platform::db {

OdbcStatement& OdbcStatement::operator=(OdbcStatement&& other) noexcept {
    std::swap(m_stmt, other.m_stmt);
    std::swap(m_inUse, other.m_inUse);
    std::swap(m_parameters, other.m_parameters);
    return *this;
}

OdbcStatement::~OdbcStatement() {
    if (!m_stmt)
        return;
    if (!m_inUse) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        return;
    }
    SQLFreeStmt(m_stmt, SQL_CLOSE);
    SQLFreeStmt(m_stmt, SQL_UNBIND);
    SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    *m_inUse = false;
}

} // namespace platform::db
