#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The months of a report's period, for the summary laid out month by month.
namespace mensal {

using Periodo = std::pair<QDate, QDate>;

// The most months the view lays out as columns.
constexpr int kMaximoMeses = 12;

// The calendar months the period touches, the first and the last cut to the period's days.
std::vector<Periodo> meses(const Periodo& periodo);

// Why the period cannot be laid out month by month (empty when it can): more than 12 months.
QString recusa(const Periodo& periodo);

// A month's column caption: "jan/2026"; a month the period cuts is marked "jan/2026*".
QString legenda(const Periodo& mes);

// What the header says of the cut months: "* mês incompleto: 10/11/2023 a 30/11/2023; …";
// empty when every month is whole.
QString notaIncompletos(const std::vector<Periodo>& meses);

// The period ending on fim that holds n whole months but the last, which ends on fim.
Periodo ultimosMeses(const QDate& fim, int n);

} // namespace mensal
