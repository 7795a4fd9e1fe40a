#pragma once

#include "Driver.h"
#include "OdbcStatement.h"

#include <memory>
#include <vector>

namespace platform::db {

// Rows of an executed SELECT, fetched from the driver a block of rows at a time into bound
// column arrays. A result with a long column (a logo, a long text) is read a row at a time,
// each long value in pieces.
class OdbcCursor : public Cursor {
public:
    // lost is set when an error says the connection is gone.
    OdbcCursor(OdbcStatement statement, std::shared_ptr<bool> lost);

    QStringList columns() const override { return m_names; }
    // Names in lower case (PostgreSQL's folding of unquoted ones) as Oracle gives them.
    void foldNamesToUpperCase();
    bool fetch(RowStore& rows) override;

    enum class Kind { Integer, Floating, Decimal, Date, Text, LongText, LongBinary };
    struct Column {
        Kind kind;
        SQLSMALLINT cType;
        SQLLEN width; // bytes of one value in the bound arrays
        std::vector<char> data;
        std::vector<SQLLEN> indicators;
    };

private:
    void describe();
    void bindBlock();
    bool fetchBlock();
    void addBound(RowStore& rows, std::size_t index, std::size_t row) const;
    void addPieces(RowStore& rows, SQLUSMALLINT index, const Column& column);

    bool fetchRow(RowStore& rows);

    OdbcStatement m_statement;
    std::shared_ptr<bool> m_lost;
    QStringList m_names;
    std::vector<Column> m_columns;
    bool m_piecewise = false;
    SQLULEN m_blockRows = 1;
    SQLULEN m_fetched = 0;
    SQLULEN m_next = 0;
    bool m_done = false;
};

} // namespace platform::db
