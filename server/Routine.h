#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

struct sqlite3_context;
struct sqlite3_value;

namespace server {

class Session;

// An error raised by a server routine, worded as the Oracle server words it: "ORA-nnnnn: text".
class ServerError : public std::runtime_error {
public:
    ServerError(int code, const QString& text);
};

// One call of a routine from SQL: its arguments and its result.
class RoutineCall {
public:
    RoutineCall(Session& session, sqlite3_context* context, int argc, sqlite3_value** argv)
        : m_session(session), m_context(context), m_argc(argc), m_argv(argv) {}

    Session& session() const { return m_session; }
    int argumentCount() const { return m_argc; }
    bool isNull(int index) const;
    // A number argument; text converts as the server converts it (decimal comma or dot).
    std::optional<double> number(int index) const;
    std::optional<std::int64_t> integer(int index) const;
    QString text(int index) const;

    void returnNull();
    void returnNumber(double value);
    void returnNumber(std::optional<double> value);
    void returnInteger(std::int64_t value);
    void returnText(const QString& text);

private:
    Session& m_session;
    sqlite3_context* m_context;
    int m_argc;
    sqlite3_value** m_argv;
};

using RoutineBody = void (*)(RoutineCall& call);

// Registers a routine under its qualified name (called as "SCHEMA.PKG.NAME"(...) in SQLite).
// argc -1 takes any number of arguments. Errors thrown by the body become the statement's
// error; a failure set on the session for that name is raised before the body runs. A routine
// whose result depends on its arguments alone for the whole session (USER) is marked so: SQLite
// then calls it once per statement where its arguments are constant, not once per row.
void registerRoutine(Session& session, const char* name, int argc, RoutineBody body,
                     bool sameForSameArguments = false);

} // namespace server
