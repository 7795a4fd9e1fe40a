#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <span>
#include <utility>

// A period saved with a filter set: fixed dates, or one that moves with the day the report runs.
enum class PeriodoRelativo {
    Fixo,
    MesAtual,           // the first of this month up to today
    MesAnterior,        // the whole previous month
    Ultimos12Meses,     // the twelve whole months before this one
    AnoAteMesAnterior,  // 1 January of the previous month's year up to the end of that month
    MesmoMesAnoAnterior // this month, a year earlier, whole
};

namespace periodo {

// The first and last day of a relative period on the given day (Fixo has none).
std::pair<QDate, QDate> resolve(PeriodoRelativo kind, const QDate& hoje);

// What the user reads ("Mês anterior"); Fixo reads "Datas fixas".
QString nome(PeriodoRelativo kind);
// The key the saved file holds ("mes-anterior"), and back; nullopt for an unknown key.
QString chave(PeriodoRelativo kind);
std::optional<PeriodoRelativo> daChave(const QString& chave);

// Every kind, in the order a choice lists them.
std::span<const PeriodoRelativo> todos();

} // namespace periodo
