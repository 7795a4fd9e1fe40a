#include "PeriodoRelativo.h"

namespace periodo {

namespace {

struct Tipo {
    PeriodoRelativo kind;
    const char* chave;
    const char* nome;
};

const Tipo tipos[] = {
    {PeriodoRelativo::Fixo, "fixo", "Datas fixas"},
    {PeriodoRelativo::MesAtual, "mes-atual", "Mês atual"},
    {PeriodoRelativo::MesAnterior, "mes-anterior", "Mês anterior"},
    {PeriodoRelativo::Ultimos12Meses, "ultimos-12-meses", "Últimos 12 meses"},
    {PeriodoRelativo::AnoAteMesAnterior, "ano-ate-mes-anterior", "Ano até o mês anterior"},
    {PeriodoRelativo::MesmoMesAnoAnterior, "mesmo-mes-ano-anterior", "Mesmo mês do ano anterior"},
};

const PeriodoRelativo todosOsTipos[] = {PeriodoRelativo::Fixo,
                                        PeriodoRelativo::MesAtual,
                                        PeriodoRelativo::MesAnterior,
                                        PeriodoRelativo::Ultimos12Meses,
                                        PeriodoRelativo::AnoAteMesAnterior,
                                        PeriodoRelativo::MesmoMesAnoAnterior};

const Tipo& tipo(PeriodoRelativo kind) {
    for (const Tipo& t : tipos)
        if (t.kind == kind)
            return t;
    return tipos[0];
}

QDate inicioDoMes(const QDate& dia) {
    return QDate(dia.year(), dia.month(), 1);
}

QDate fimDoMes(const QDate& dia) {
    return QDate(dia.year(), dia.month(), dia.daysInMonth());
}

} // namespace

std::pair<QDate, QDate> resolve(PeriodoRelativo kind, const QDate& hoje) {
    const QDate mesAnterior = inicioDoMes(hoje).addMonths(-1);
    switch (kind) {
    case PeriodoRelativo::Fixo:
        return {};
    case PeriodoRelativo::MesAtual:
        return {inicioDoMes(hoje), hoje};
    case PeriodoRelativo::MesAnterior:
        return {mesAnterior, fimDoMes(mesAnterior)};
    case PeriodoRelativo::Ultimos12Meses:
        return {inicioDoMes(hoje).addMonths(-12), fimDoMes(mesAnterior)};
    case PeriodoRelativo::AnoAteMesAnterior:
        return {QDate(mesAnterior.year(), 1, 1), fimDoMes(mesAnterior)};
    case PeriodoRelativo::MesmoMesAnoAnterior: {
        const QDate mes = inicioDoMes(hoje).addYears(-1);
        return {mes, fimDoMes(mes)};
    }
    }
    return {};
}

QString nome(PeriodoRelativo kind) {
    return QString::fromUtf8(tipo(kind).nome);
}

QString chave(PeriodoRelativo kind) {
    return QString::fromLatin1(tipo(kind).chave);
}

std::optional<PeriodoRelativo> daChave(const QString& chave) {
    for (const Tipo& t : tipos)
        if (chave == QLatin1String(t.chave))
            return t.kind;
    return std::nullopt;
}

std::span<const PeriodoRelativo> todos() {
    return todosOsTipos;
}

} // namespace periodo
