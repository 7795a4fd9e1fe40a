#pragma once

#include "Driver.h"

#include <QStringList>
#include <deque>
#include <sql.h>
#include <vector>

namespace platform::db {

// The values bound to a statement's '?' markers, one per marker in order; the buffers stay
// alive until the statement has run.
class OdbcParameters {
public:
    void bind(SQLHSTMT stmt, const QStringList& names, const ParamValues& values);

private:
    struct Slot {
        std::vector<char> data;
        SQLLEN indicator = 0;
    };
    void bindOne(SQLHSTMT stmt, SQLUSMALLINT marker, const Variant& value);

    std::deque<Slot> m_slots; // stable addresses while more are added
};

} // namespace platform::db
