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

// A month's column caption: "jan/2026"; a month the period cuts says its days ("jan/2026
// (10-31)"), so that a partial month reads as one.
QString legenda(const Periodo& mes);

// The period ending on fim that holds n whole months but the last, which ends on fim.
Periodo ultimosMeses(const QDate& fim, int n);

} // namespace mensal
