/*
 * Binds named values to a statement's markers. For each marker, bind looks the value up by name,
 * bindingFor turns it into bytes and picks the ODBC types, and bindOne keeps the bytes in a slot
 * and registers their address. ODBC stores only the pointers and reads them when the statement
 * executes, so slots must not move or change before then.
 */
#include "OdbcParameters.h"

#include "DatabaseError.h"
#include "OdbcDiagnostics.h"
#include "OdbcTimestamp.h"

#include <cstring>
#include <sqlext.h>

namespace platform::db {

namespace {
// Longer texts go as long data; Oracle's VARCHAR2 holds up to 4000.
constexpr SQLULEN kLongText = 4000;

// Case is ignored and the first match wins. The reference points into values, so it lasts no
// longer than they do.
const Variant& valueOf(const QString& name, const ParamValues& values) {
    for (const auto& [paramName, value] : values)
        if (paramName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    throw DatabaseError(QStringLiteral("Parâmetro '%1' sem valor.").arg(name));
}

template <typename T> std::vector<char> bytesOf(const T& value) {
    std::vector<char> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    return data;
}

struct Binding {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    SQLULEN columnSize;
    SQLSMALLINT digits;
};

Binding bindingFor(const Variant& value, std::vector<char>& data) {
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        // The indicator set in bindOne makes this a null; the byte just gives the binding a
        // buffer.
        data.assign(1, '\0');
        return {SQL_C_CHAR, SQL_VARCHAR, 1, 0};
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        data = bytesOf(value.toDouble());
        return {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0};
    case VarType::DateTime:
        data = bytesOf(timestampFromDays(value.toDateTime()));
        // 23 is the length of "yyyy-mm-dd hh:mm:ss.fff", with 3 digits of fraction.
        return {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3};
    case VarType::String:
    case VarType::WideString: {
        const QString text = value.toString();
        const auto bytes = static_cast<std::size_t>(text.size()) * sizeof(SQLWCHAR);
        // Sizes here are in bytes but the column size is in characters: "abc" takes 8 bytes with
        // its terminator, has column size 3 and, in bindOne, an indicator of 6.
        data.resize(bytes + sizeof(SQLWCHAR), '\0');
        std::memcpy(data.data(), text.utf16(), bytes);
        // At least 1, since a column size of 0 can be rejected.
        const auto size = static_cast<SQLULEN>(qMax<qsizetype>(1, text.size()));
        const SQLSMALLINT type = size > kLongText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        return {SQL_C_WCHAR, type, size, 0};
    }
    case VarType::Blob: {
        const QByteArray blob = value.toBlob();
        data.assign(blob.begin(), blob.end());
        const auto size = static_cast<SQLULEN>(qMax<qsizetype>(1, blob.size()));
        return {SQL_C_BINARY, SQL_LONGVARBINARY, size, 0};
    }
    default:
        // Types without a case of their own go as 64-bit integers, which have at most 19 digits.
        data = bytesOf(static_cast<SQLBIGINT>(value.toInt64()));
        return {SQL_C_SBIGINT, SQL_BIGINT, 19, 0};
    }
}
} // namespace

void OdbcParameters::bind(SQLHSTMT stmt, const QStringList& names, const ParamValues& values) {
    // Markers count from 1. A name that occurs twice gets two slots with the same value.
    for (qsizetype i = 0; i < names.size(); ++i)
        bindOne(stmt, static_cast<SQLUSMALLINT>(i + 1), valueOf(names[i], values));
}

void OdbcParameters::bindOne(SQLHSTMT stmt, SQLUSMALLINT marker, const Variant& value) {
    Slot& slot = m_slots.emplace_back();
    const Binding binding = bindingFor(value, slot.data);
    slot.indicator = value.isNullOrEmpty() ? SQL_NULL_DATA : static_cast<SQLLEN>(slot.data.size());
    // The terminator is not part of the text. A null is left out, as subtracting would spoil the
    // SQL_NULL_DATA mark.
    if (binding.cType == SQL_C_WCHAR && !value.isNullOrEmpty())
        slot.indicator -= sizeof(SQLWCHAR);
    checkOdbc(SQLBindParameter(stmt, marker, SQL_PARAM_INPUT, binding.cType, binding.sqlType,
                               binding.columnSize, binding.digits, slot.data.data(),
                               static_cast<SQLLEN>(slot.data.size()), &slot.indicator),
              SQL_HANDLE_STMT, stmt);
}

} // namespace platform::db
