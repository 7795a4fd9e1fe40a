#pragma once

namespace server {

class Session;

// Registers the valuation routines of the material schema:
//
// "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA"(material, date [, company, warehouse, kind]): the unit value
// (VALOR_UNITARIO) of the material's last receiving item up to the date. The whole day of the
// date counts (DATA_ENTRADA before the next midnight); the latest note wins (DATA_ENTRADA, then
// the highest SEQUENCIAL_NOTA_ENTRADA); items without a unit value are skipped. Company 0 and
// warehouse 0 stand for any; kind 'A' takes every receiving item, any other kind only those
// that entered stock (APLICACAO_DIRETA = 0). The two-argument form is (material, date, 0, 0, 'A').
// NULL when there is none, or when the material or the date is NULL.
//
// "KORVA_MAT.CUSTO_MEDIO"(material, date, company): the average cost of the material for the
// company at the date: the weighted average of the unit values of its stock receivings (items
// with APLICACAO_DIRETA = 0 and a unit value, on notes of that company, up to the whole day of
// the date), sum(QUANTIDADE * VALOR_UNITARIO) / sum(QUANTIDADE), not rounded: computed exactly,
// as Oracle's NUMBER does, and given as the nearest double (in binary when a quantity or a value
// is not a decimal of up to four places). NULL when there is none or their quantities add up
// to 0.
void registerValuationRoutines(Session& session);

} // namespace server
