#pragma once

#include <QDate>
#include <QString>
#include <utility>

// The period a summary is compared with.
enum class Comparacao {
    Nenhuma,
    PeriodoAnterior, // as many days, just before the period
    AnoAnterior,     // the same days a year earlier (29 February falls on the 28th)
    Datas            // two dates of the user's
};

namespace comparacao {

using Periodo = std::pair<QDate, QDate>;

// The comparison period of a report period; with Datas, outro as given.
Periodo periodo(Comparacao kind, const Periodo& relatorio, const Periodo& outro = {});

// Why a comparison period cannot be used (empty when it can): dates missing or out of order, or
// days in common with the report's period.
QString recusa(const Periodo& relatorio, const Periodo& comparado);

// What the report's header says of it: "Comparado com 01/11/2026 a 30/11/2026", with both
// lengths when they differ ("(31 dias contra 30)"), so that a partial month reads as one.
QString legenda(const Periodo& relatorio, const Periodo& comparado);

} // namespace comparacao
