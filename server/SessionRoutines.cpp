#include "SessionRoutines.h"

#include "NlsFormat.h"
#include "Routine.h"
#include "ServerSettings.h"
#include "Session.h"
#include "SqlExec.h"

#include <sqlite3.h>

namespace server {

namespace {

void sysdate(RoutineCall& call) {
    call.returnNumber(call.session().now());
}

void user(RoutineCall& call) {
    call.returnText(call.session().user());
}

// SET ROLE KORVA_USER IDENTIFIED BY password. The password never enters a message.
void setRole(RoutineCall& call) {
    const QString role = call.text(0).trimmed().toUpper();
    if (role != QLatin1String("KORVA_USER"))
        throw ServerError(1919, QStringLiteral("a atribuição '%1' não existe").arg(role));
    const QString expected = ServerSettings::rolePassword(call.session().folder());
    if (expected.isEmpty() || call.text(1) != expected) {
        call.session().roleEnabled = false;
        throw ServerError(1979, QStringLiteral("senha ausente ou inválida para a atribuição "
                                               "'KORVA_USER'"));
    }
    call.session().roleEnabled = true;
    call.returnNull();
}

void getEmpresa(RoutineCall& call) {
    const auto company = call.session().company;
    if (company)
        call.returnInteger(*company);
    else
        call.returnNull();
}

void setEmpresa(RoutineCall& call) {
    call.session().company = call.integer(0);
    call.returnNull();
}

void setNlsParameters(RoutineCall& call) {
    call.session().nlsSet = true;
    call.returnNull();
}

void permissaoEmpresa(RoutineCall& call) {
    const auto company = call.integer(0);
    if (!company) {
        call.returnInteger(0);
        return;
    }
    Statement& grant = call.session().statement(
        "SELECT 1 FROM KORVA.USUARIO_EMPRESA WHERE USERNAME = ?1 AND CODIGO_EMPRESA = ?2");
    const QByteArray userName = call.session().user().toUtf8();
    sqlite3_bind_text(grant.get(), 1, userName.constData(), static_cast<int>(userName.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(grant.get(), 2, *company);
    const bool granted = grant.step();
    grant.reset();
    call.returnInteger(granted ? 1 : 0);
}

void simulaFalha(RoutineCall& call) {
    call.session().setFailure(call.text(0).trimmed(), call.text(1));
    call.returnNull();
}

void converteNumero(RoutineCall& call) {
    call.returnNumber(call.number(0));
}

void converteData(RoutineCall& call) {
    if (call.isNull(0)) {
        call.returnNull();
        return;
    }
    if (const auto number = parseNumber(call.text(0))) {
        call.returnNumber(*number);
        return;
    }
    const auto date = parseDate(call.text(0));
    if (!date)
        throw ServerError(1861, QStringLiteral("o literal não corresponde à string de formato"));
    call.returnNumber(*date);
}

} // namespace

void registerSessionRoutines(Session& session) {
    registerRoutine(session, "SYSDATE", 0, sysdate);
    registerRoutine(session, "USER", 0, user, true);
    registerRoutine(session, "KORVA.SET_ROLE", 2, setRole);
    registerRoutine(session, "KORVA.PKG_KORVA.GET_EMPRESA", 0, getEmpresa);
    registerRoutine(session, "KORVA.PKG_KORVA.SET_EMPRESA", 1, setEmpresa);
    registerRoutine(session, "KORVA.SET_NLS_PARAMETERS", 0, setNlsParameters);
    registerRoutine(session, "KORVA.PERMISSAO_EMPRESA", 1, permissaoEmpresa);
    registerRoutine(session, "KORVA.SIMULA_FALHA", 2, simulaFalha);
    registerRoutine(session, "KORVA.CONVERTE_NUMERO", 1, converteNumero);
    registerRoutine(session, "KORVA.CONVERTE_DATA", 1, converteData);
}

} // namespace server
