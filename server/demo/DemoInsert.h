/*
 * Binds a row's values to a prepared SQLite INSERT according to their C++ types and runs it, so
 * that one statement serves many rows. Overload resolution picks the SQLite call for each value,
 * and an optional ends up as its value or as NULL.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace server {

struct Null {};

// A prepared INSERT run once per call with its values bound in order.
class DemoInsert {
public:
    DemoInsert(sqlite3* db, const char* sql);
    ~DemoInsert();
    // A copy would finalize the same statement twice.
    DemoInsert(const DemoInsert&) = delete;
    DemoInsert& operator=(const DemoInsert&) = delete;

    template <typename... Values> void operator()(const Values&... values) {
        // SQLite parameters count from 1 and the comma fold binds from left to right, so the
        // values must come in the order of the placeholders.
        int index = 1;
        (bind(index++, values), ...);
        step();
    }

private:
    void bind(int index, int value) { sqlite3_bind_int(m_stmt, index, value); }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bind(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }
    void bind(int index, Null) { sqlite3_bind_null(m_stmt, index); }
    // Literals and texts that outlive the call.
    void bind(int index, const char* value) {
        sqlite3_bind_text(m_stmt, index, value, -1, SQLITE_STATIC);
    }
    void bind(int index, const std::string& value) {
        // SQLite copies the bytes here, so a temporary such as the converted QString below may end
        // before the step.
        sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, const QString& value) { bind(index, value.toStdString()); }
    void bind(int index, const QByteArray& value) {
        sqlite3_bind_blob(m_stmt, index, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    template <typename T> void bind(int index, const std::optional<T>& value) {
        if (value)
            bind(index, *value);
        else
            bind(index, Null{});
    }
    void step();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace server
