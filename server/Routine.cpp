#include "Routine.h"

#include "NlsFormat.h"
#include "Session.h"

#include <sqlite3.h>

namespace server {

namespace {

struct Registration {
    Session* session;
    const char* name;
    RoutineBody body;
};

void setError(sqlite3_context* context, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), static_cast<int>(utf8.size()));
}

void trampoline(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* registration = static_cast<const Registration*>(sqlite3_user_data(context));
    try {
        if (const auto failure = registration->session->failureOf(registration->name)) {
            setError(context, *failure);
            return;
        }
        RoutineCall call(*registration->session, context, argc, argv);
        registration->body(call);
    } catch (const std::exception& e) {
        setError(context, QString::fromUtf8(e.what()));
    }
}

void release(void* registration) {
    delete static_cast<Registration*>(registration);
}

QString oraText(int code, const QString& text) {
    return QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text);
}

} // namespace

ServerError::ServerError(int code, const QString& text)
    : std::runtime_error(oraText(code, text).toStdString()) {}

bool RoutineCall::isNull(int index) const {
    return index >= m_argc || sqlite3_value_type(m_argv[index]) == SQLITE_NULL;
}

std::optional<double> RoutineCall::number(int index) const {
    if (isNull(index))
        return std::nullopt;
    sqlite3_value* value = m_argv[index];
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        if (const auto parsed = parseNumber(text(index)))
            return parsed;
        throw ServerError(1722, QStringLiteral("número inválido"));
    }
}

std::optional<std::int64_t> RoutineCall::integer(int index) const {
    const auto value = number(index);
    if (!value)
        return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

QString RoutineCall::text(int index) const {
    if (isNull(index))
        return {};
    sqlite3_value* value = m_argv[index];
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

void RoutineCall::returnNull() {
    sqlite3_result_null(m_context);
}

void RoutineCall::returnNumber(double value) {
    sqlite3_result_double(m_context, value);
}

void RoutineCall::returnNumber(std::optional<double> value) {
    if (value)
        returnNumber(*value);
    else
        returnNull();
}

void RoutineCall::returnInteger(std::int64_t value) {
    sqlite3_result_int64(m_context, value);
}

void RoutineCall::returnText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(m_context, utf8.constData(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT);
}

void registerRoutine(Session& session, const char* name, int argc, RoutineBody body,
                     bool sameForSameArguments) {
    auto* registration = new Registration{&session, name, body};
    const int flags = SQLITE_UTF8 | (sameForSameArguments ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(session.db(), name, argc, flags, registration,
                                              trampoline, nullptr, nullptr, release);
    if (rc != SQLITE_OK)
        throw ServerError(6550, QStringLiteral("não foi possível registrar a rotina %1")
                                    .arg(QString::fromLatin1(name)));
}

} // namespace server
