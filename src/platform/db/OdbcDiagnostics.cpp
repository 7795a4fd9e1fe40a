/*
 * Turns failed ODBC calls into exceptions. checkOdbc lets good return codes pass; for the others
 * it reads the failing handle's diagnostic records one after another and throws a single
 * DatabaseError holding their texts. Each record also goes through isConnectionLost, so one record
 * that reports a broken connection marks the whole error. The records belong to the handle, so the
 * check has to follow the failed call before another call on that handle replaces them.
 */
#include "OdbcDiagnostics.h"

#include "DatabaseError.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <sqlext.h>
#include <vector>

namespace platform::db {

namespace {
// "[unixODBC][Driver]ORA-00942: …" names the components that passed the message on.
QString withoutComponentPrefixes(QString text) {
    while (text.startsWith(QLatin1Char('['))) {
        const qsizetype end = text.indexOf(QLatin1Char(']'));
        // Without a closing bracket, remove(0, end + 1) would take nothing away and the loop would
        // never end.
        if (end < 0)
            break;
        text.remove(0, end + 1);
    }
    return text.trimmed();
}

struct DiagnosticRecord {
    QString sqlState;
    SQLINTEGER native = 0;
    QString text;
};

// Record number of a handle's diagnostics, its text read whole however long it is; none when
// the handle has no such record.
std::optional<DiagnosticRecord> diagnosticRecord(SQLSMALLINT handleType, SQLHANDLE handle,
                                                 SQLSMALLINT number) {
    SQLWCHAR state[6] = {};
    DiagnosticRecord record;
    std::vector<SQLWCHAR> message(512);
    for (;;) {
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRecW(handleType, handle, number, state, &record.native, message.data(),
                           static_cast<SQLSMALLINT>(message.size()), &length);
        if (!SQL_SUCCEEDED(rc))
            return std::nullopt;
        // length counts characters without the terminator, so a text fits only when length is
        // below the buffer size. A text of 700 does not fit in 512, so the buffer grows to 701 and
        // the same record is read again, which ODBC allows. 32767 is the largest size a
        // SQLSMALLINT can pass; at that size the text is taken as it is, cut to the buffer.
        if (length < static_cast<SQLSMALLINT>(message.size()) || message.size() >= 32767) {
            const qsizetype size = qMin<qsizetype>(length, message.size() - 1);
            record.sqlState = fromSqlWChar(state, 5);
            record.text = withoutComponentPrefixes(fromSqlWChar(message.data(), size));
            return record;
        }
        message.resize(qMin<size_t>(static_cast<size_t>(length) + 1, 32767));
    }
}
} // namespace

QString fromSqlWChar(const SQLWCHAR* text, qsizetype length) {
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

void checkOdbc(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    // SQL_NO_DATA passes too, so a caller that must notice the end of the rows has to look at rc
    // itself.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    // An invalid handle has no diagnostics to read.
    if (rc == SQL_INVALID_HANDLE)
        throw DatabaseError(QStringLiteral("Conexão ODBC inválida."));
    std::vector<DiagnosticRecord> records;
    // A bound in case a driver never answers SQL_NO_DATA.
    constexpr size_t kMostRecords = 64;
    // ODBC numbers records from 1, so size() + 1 is the next one.
    while (records.size() < kMostRecords)
        if (auto record =
                diagnosticRecord(handleType, handle, static_cast<SQLSMALLINT>(records.size() + 1)))
            records.push_back(std::move(*record));
        else
            break;
    if (records.empty())
        throw DatabaseError(QStringLiteral("Erro ODBC sem diagnóstico (código %1).").arg(rc));
    // The first record is the error; the others (a driver's context, a server's detail)
    // follow it on lines of their own.
    QStringList texts;
    bool lost = false;
    for (const DiagnosticRecord& record : records) {
        if (!texts.contains(record.text))
            texts << record.text;
        // A repeated text is listed once, but its SQLSTATE still counts here.
        lost = lost || isConnectionLost(record.sqlState, record.text);
    }
    QString text = texts.join(QLatin1Char('\n'));
    if (lost)
        text = QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Tente "
                              "novamente quando o servidor voltar.\n") +
               text;
    throw DatabaseError(text, records.front().native, records.front().sqlState);
}

bool isConnectionLost(const QString& sqlState, const QString& message) {
    // Oracle's codes are searched for anywhere in the text, whatever SQLSTATE came with them.
    static const QRegularExpression oracleLost(QStringLiteral("ORA-(03113|03114|03135):"));
    return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P0")) ||
           message.contains(oracleLost);
}

} // namespace platform::db
