/*
 * Moves a borrowed statement between holders and gives it back at the end: with an in-use flag it
 * is reset and the flag cleared, without one it is freed.
 */
#include "OdbcStatement.h"

#include <sqlext.h>
#include <utility>

namespace platform::db {

// The target's former statement ends up in other, whose destructor gives it back.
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
    // A cursor's block set-up points into the cursor, which is gone by now.
    SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
    *m_inUse = false;
}

} // namespace platform::db
