#include "OdbcCursor.h"

#include "DatabaseError.h"
#include "OdbcDiagnostics.h"
#include "OdbcTimestamp.h"
#include "RowStore.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <sqlext.h>
#include <string>

namespace platform::db {

namespace {
using Kind = OdbcCursor::Kind;

// Oracle's VARCHAR2 holds up to 4000 bytes; larger texts are read in pieces.
constexpr SQLULEN kLongText = 4000;
constexpr std::size_t kBlockBytes = 512 * 1024;
constexpr SQLULEN kMaxBlockRows = 1024;
constexpr SQLLEN kPiece = 64 * 1024;

OdbcCursor::Column columnFor(SQLSMALLINT type, SQLULEN size) {
    const auto text = [](SQLULEN chars) {
        // Two UTF-16 units per character leave room for characters outside the BMP.
        return static_cast<SQLLEN>((chars * 2 + 1) * sizeof(SQLWCHAR));
    };
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return {Kind::Integer, SQL_C_SBIGINT, sizeof(SQLBIGINT), {}, {}};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {Kind::Floating, SQL_C_DOUBLE, sizeof(double), {}, {}};
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return {Kind::Decimal, SQL_C_CHAR, 160, {}, {}};
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
    case SQL_TIMESTAMP:
        return {Kind::Date, SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT), {}, {}};
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        if (size > 0 && size <= kLongText)
            return {Kind::Text, SQL_C_WCHAR, text(size), {}, {}};
        return {Kind::LongText, SQL_C_WCHAR, kPiece, {}, {}};
    // Drivers describe binary columns by their declared type (SQLite: any size), so binary
    // values are always read in pieces.
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return {Kind::LongBinary, SQL_C_BINARY, kPiece, {}, {}};
    default:
        return {Kind::LongText, SQL_C_WCHAR, kPiece, {}, {}};
    }
}

Variant wholeNumber(std::int64_t value) {
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return Variant(static_cast<int>(value));
    return Variant(value);
}

// A NUMBER read as text: whole when it has no fraction, decimal otherwise. A driver that formats
// with the C library (psqlODBC) writes the decimal comma of a host whose LC_NUMERIC is pt_BR; a
// number's text has no other comma, so a single one is its decimal point.
Variant decimalNumber(const char* text, SQLLEN size) {
    const char* end = text + size;
    std::int64_t whole = 0;
    if (auto [ptr, ec] = std::from_chars(text, end, whole); ec == std::errc() && ptr == end)
        return wholeNumber(whole);
    std::string point(text, end);
    if (std::count(point.begin(), point.end(), ',') == 1 && point.find('.') == std::string::npos)
        point[point.find(',')] = '.';
    double value = 0;
    const char* last = point.data() + point.size();
    if (auto [ptr, ec] = std::from_chars(point.data(), last, value);
        ec == std::errc() && ptr == last)
        return Variant(value);
    throw DatabaseError(QStringLiteral("Número inválido recebido do servidor: %1")
                            .arg(QString::fromLatin1(text, size)));
}

Variant cellValue(const OdbcCursor::Column& column, const char* data, SQLLEN length) {
    if (length == SQL_NULL_DATA)
        return Variant::null();
    switch (column.kind) {
    case Kind::Integer: {
        SQLBIGINT value;
        std::memcpy(&value, data, sizeof value);
        return wholeNumber(value);
    }
    case Kind::Floating: {
        double value;
        std::memcpy(&value, data, sizeof value);
        return Variant(value);
    }
    case Kind::Decimal:
        return decimalNumber(data, length);
    case Kind::Date: {
        SQL_TIMESTAMP_STRUCT value;
        std::memcpy(&value, data, sizeof value);
        return Variant::dateTime(daysFromTimestamp(value));
    }
    case Kind::Text:
    case Kind::LongText:
        return Variant(fromSqlWChar(reinterpret_cast<const SQLWCHAR*>(data),
                                    length / static_cast<SQLLEN>(sizeof(SQLWCHAR))));
    default:
        return Variant(QByteArray(data, length));
    }
}

bool isLong(const OdbcCursor::Column& column) {
    return column.kind == Kind::LongText || column.kind == Kind::LongBinary;
}
} // namespace

void OdbcCursor::foldNamesToUpperCase() {
    for (QString& name : m_names)
        if (name == name.toLower())
            name = name.toUpper();
}

OdbcCursor::OdbcCursor(OdbcStatement statement, std::shared_ptr<bool> lost)
    : m_statement(std::move(statement)), m_lost(std::move(lost)) {
    describe();
    m_piecewise = std::any_of(m_columns.begin(), m_columns.end(), isLong);
    if (!m_piecewise)
        bindBlock();
}

void OdbcCursor::describe() {
    SQLHSTMT stmt = m_statement.get();
    SQLSMALLINT count = 0;
    checkOdbc(SQLNumResultCols(stmt, &count), SQL_HANDLE_STMT, stmt);
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        checkOdbc(
            SQLDescribeColW(stmt, i, name, 256, &nameLength, &type, &size, &digits, &nullable),
            SQL_HANDLE_STMT, stmt);
        m_names << fromSqlWChar(name, qMin<SQLSMALLINT>(nameLength, 255));
        m_columns.push_back(columnFor(type, size));
    }
}

// Column-wise arrays sized so that one block holds about half a megabyte.
void OdbcCursor::bindBlock() {
    SQLHSTMT stmt = m_statement.get();
    std::size_t rowBytes = 1;
    for (const Column& column : m_columns)
        rowBytes += static_cast<std::size_t>(column.width) + sizeof(SQLLEN);
    m_blockRows = std::clamp<SQLULEN>(kBlockBytes / rowBytes, 1, kMaxBlockRows);
    checkOdbc(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN, 0), SQL_HANDLE_STMT,
              stmt);
    checkOdbc(
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(m_blockRows), 0),
        SQL_HANDLE_STMT, stmt);
    checkOdbc(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT,
              stmt);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        column.data.resize(static_cast<std::size_t>(column.width) * m_blockRows);
        column.indicators.resize(m_blockRows);
        checkOdbc(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(i + 1), column.cType,
                             column.data.data(), column.width, column.indicators.data()),
                  SQL_HANDLE_STMT, stmt);
    }
}

bool OdbcCursor::fetchBlock() {
    SQLHSTMT stmt = m_statement.get();
    m_fetched = 0;
    m_next = 0;
    const SQLRETURN rc = SQLFetch(stmt);
    checkOdbc(rc, SQL_HANDLE_STMT, stmt);
    if (m_piecewise)
        m_fetched = rc == SQL_NO_DATA ? 0 : 1;
    return rc != SQL_NO_DATA && m_fetched > 0;
}

bool OdbcCursor::fetch(RowStore& rows) {
    try {
        return fetchRow(rows);
    } catch (const DatabaseError& error) {
        if (isConnectionLost(error.sqlState(), error.message()))
            *m_lost = true;
        throw;
    }
}

bool OdbcCursor::fetchRow(RowStore& rows) {
    if (m_done)
        return false;
    if (m_next >= m_fetched && !fetchBlock()) {
        m_done = true;
        SQLFreeStmt(m_statement.get(), SQL_CLOSE);
        return false;
    }
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_piecewise)
            addPieces(rows, static_cast<SQLUSMALLINT>(i + 1), m_columns[i]);
        else
            addBound(rows, i, m_next);
    }
    ++m_next;
    rows.endRow();
    return true;
}

// A value longer than the size the driver described would be cut: refuse it rather.
void OdbcCursor::addBound(RowStore& rows, std::size_t index, std::size_t row) const {
    const Column& column = m_columns[index];
    const SQLLEN length = column.indicators[row];
    const SQLLEN room = column.kind == Kind::Text ? column.width - 2 : column.width;
    if (length == SQL_NO_TOTAL || length > room || (column.kind == Kind::Decimal && length == room))
        throw DatabaseError(
            QStringLiteral("Valor da coluna %1 maior que o tamanho informado pelo servidor.")
                .arg(m_names[static_cast<qsizetype>(index)]));
    rows.add(cellValue(column, column.data.data() + row * column.width, length));
}

// Reads one value of the current row with SQLGetData, piece after piece while more is left.
void OdbcCursor::addPieces(RowStore& rows, SQLUSMALLINT index, const Column& column) {
    SQLHSTMT stmt = m_statement.get();
    const SQLLEN terminator = column.cType == SQL_C_WCHAR  ? sizeof(SQLWCHAR)
                              : column.cType == SQL_C_CHAR ? 1
                                                           : 0;
    std::vector<char> piece(static_cast<std::size_t>(column.width));
    QByteArray value;
    SQLLEN length = 0;
    for (;;) {
        const SQLRETURN rc =
            SQLGetData(stmt, index, column.cType, piece.data(), column.width, &length);
        checkOdbc(rc, SQL_HANDLE_STMT, stmt);
        if (rc == SQL_NO_DATA || length == SQL_NULL_DATA)
            break;
        const bool more = length == SQL_NO_TOTAL || length > column.width - terminator;
        value.append(piece.data(), more ? column.width - terminator : length);
        if (!more)
            break;
    }
    if (length == SQL_NULL_DATA)
        rows.add(Variant::null());
    else
        rows.add(cellValue(column, value.constData(), value.size()));
}

} // namespace platform::db
