#include "ValuationRoutines.h"

#include "Routine.h"
#include "Session.h"
#include "SqlExec.h"

#include <cmath>
#include <sqlite3.h>
#include <string>

namespace server {

namespace {

const char* const kUltimaEntrada =
    "SELECT I.VALOR_UNITARIO FROM KORVA_MAT.ITEM_ENTRADA I"
    " JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE I.CODIGO_MATERIAL = ?1 AND N.DATA_ENTRADA < ?2 AND I.VALOR_UNITARIO IS NOT NULL"
    " AND (?3 = 0 OR N.CODIGO_EMPRESA = ?3) AND (?4 = 0 OR I.CODIGO_ALMOXARIFADO = ?4)"
    " AND (?5 = 1 OR I.APLICACAO_DIRETA = 0)"
    " ORDER BY N.DATA_ENTRADA DESC, N.SEQUENCIAL_NOTA_ENTRADA DESC LIMIT 1";

const char* const kCustoMedio =
    "SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO), SUM(I.QUANTIDADE)"
    " FROM KORVA_MAT.ITEM_ENTRADA I"
    " JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE I.CODIGO_MATERIAL = ?1 AND N.DATA_ENTRADA < ?2 AND N.CODIGO_EMPRESA = ?3"
    " AND I.APLICACAO_DIRETA = 0 AND I.VALOR_UNITARIO IS NOT NULL AND I.QUANTIDADE IS NOT NULL";

// First instant after the day of a date: entries of that whole day count.
double endOfDay(double date) {
    return std::floor(date) + 1.0;
}

std::string memoKey(char routine, double a, double b, double c, double d, int e) {
    std::string key(1, routine);
    for (double part : {a, b, c, d, static_cast<double>(e)}) {
        key.append(reinterpret_cast<const char*>(&part), sizeof part);
    }
    return key;
}

std::optional<double> columnNumber(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(stmt, column);
}

std::optional<double> ultimaEntrada(Session& session, std::int64_t material, double date,
                                    std::int64_t company, std::int64_t warehouse, bool all) {
    const std::string key =
        memoKey('U', static_cast<double>(material), endOfDay(date), static_cast<double>(company),
                static_cast<double>(warehouse), all ? 1 : 0);
    if (const auto known = session.recall(key))
        return *known;
    Statement& query = session.statement(kUltimaEntrada);
    sqlite3_stmt* stmt = query.get();
    sqlite3_bind_int64(stmt, 1, material);
    sqlite3_bind_double(stmt, 2, endOfDay(date));
    sqlite3_bind_int64(stmt, 3, company);
    sqlite3_bind_int64(stmt, 4, warehouse);
    sqlite3_bind_int(stmt, 5, all ? 1 : 0);
    std::optional<double> value;
    if (query.step())
        value = columnNumber(stmt, 0);
    query.reset();
    session.remember(key, value);
    return value;
}

void fValorUltimaEntrada(RoutineCall& call) {
    const auto material = call.integer(0);
    const auto date = call.number(1);
    if (!material || !date) {
        call.returnNull();
        return;
    }
    std::int64_t company = 0;
    std::int64_t warehouse = 0;
    bool all = true;
    if (call.argumentCount() == 5) {
        company = call.integer(2).value_or(0);
        warehouse = call.integer(3).value_or(0);
        all = call.text(4).trimmed().toUpper() == QLatin1String("A");
    }
    call.returnNumber(ultimaEntrada(call.session(), *material, *date, company, warehouse, all));
}

void custoMedio(RoutineCall& call) {
    const auto material = call.integer(0);
    const auto date = call.number(1);
    const auto company = call.integer(2);
    if (!material || !date || !company) {
        call.returnNull();
        return;
    }
    Session& session = call.session();
    const std::string key = memoKey('M', static_cast<double>(*material), endOfDay(*date),
                                    static_cast<double>(*company), 0, 0);
    if (const auto known = session.recall(key)) {
        call.returnNumber(*known);
        return;
    }
    Statement& query = session.statement(kCustoMedio);
    sqlite3_stmt* stmt = query.get();
    sqlite3_bind_int64(stmt, 1, *material);
    sqlite3_bind_double(stmt, 2, endOfDay(*date));
    sqlite3_bind_int64(stmt, 3, *company);
    std::optional<double> value;
    if (query.step()) {
        const auto total = columnNumber(stmt, 0);
        const auto quantity = columnNumber(stmt, 1);
        if (total && quantity && *quantity != 0)
            value = *total / *quantity;
    }
    query.reset();
    session.remember(key, value);
    call.returnNumber(value);
}

} // namespace

void registerValuationRoutines(Session& session) {
    registerRoutine(session, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 2, fValorUltimaEntrada);
    registerRoutine(session, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 5, fValorUltimaEntrada);
    registerRoutine(session, "KORVA_MAT.CUSTO_MEDIO", 3, custoMedio);
}

} // namespace server
