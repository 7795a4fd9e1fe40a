#include "ValuationRoutines.h"

#include "ReceivingHistory.h"
#include "Routine.h"
#include "Session.h"

#include <cmath>

namespace server {

namespace {

// First instant after the day of a date: entries of that whole day count.
double endOfDay(double date) {
    return std::floor(date) + 1.0;
}

void fValorUltimaEntrada(RoutineCall& call) {
    const auto material = call.integer(0);
    const auto date = call.number(1);
    if (!material || !date) {
        call.returnNull();
        return;
    }
    ReceivingHistory::Scope scope;
    if (call.argumentCount() == 5) {
        scope.company = call.integer(2).value_or(0);
        scope.warehouse = call.integer(3).value_or(0);
        scope.directToo = call.text(4).trimmed().toUpper() == QLatin1String("A");
    }
    call.returnNumber(call.session().receivings().lastUnitValue(*material, endOfDay(*date), scope));
}

void custoMedio(RoutineCall& call) {
    const auto material = call.integer(0);
    const auto date = call.number(1);
    const auto company = call.integer(2);
    if (!material || !date || !company) {
        call.returnNull();
        return;
    }
    call.returnNumber(
        call.session().receivings().averageCost(*material, endOfDay(*date), *company));
}

} // namespace

void registerValuationRoutines(Session& session) {
    registerRoutine(session, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 2, fValorUltimaEntrada);
    registerRoutine(session, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 5, fValorUltimaEntrada);
    registerRoutine(session, "KORVA_MAT.CUSTO_MEDIO", 3, custoMedio);
}

} // namespace server
