#include "PeriodoMensal.h"

namespace mensal {

namespace {

QDate fimDoMes(const QDate& dia) {
    return QDate(dia.year(), dia.month(), dia.daysInMonth());
}

QString data(const QDate& dia) {
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

// Month names are the module's own: captions read the same under any locale.
const char* const kNomes[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                              "jul", "ago", "set", "out", "nov", "dez"};

bool incompleto(const Periodo& mes) {
    return mes.first.day() != 1 || mes.second != fimDoMes(mes.first);
}

} // namespace

std::vector<Periodo> meses(const Periodo& periodo) {
    std::vector<Periodo> lista;
    for (QDate inicio = periodo.first; inicio.isValid() && inicio <= periodo.second;
         inicio = fimDoMes(inicio).addDays(1))
        lista.push_back({inicio, std::min(fimDoMes(inicio), periodo.second)});
    return lista;
}

QString recusa(const Periodo& periodo) {
    const auto quantos = meses(periodo).size();
    if (quantos <= static_cast<std::size_t>(kMaximoMeses))
        return {};
    return QStringLiteral("O período de %1 a %2 abrange %3 meses; o relatório mês a mês mostra no "
                          "máximo %4 meses. Informe um período menor.")
        .arg(data(periodo.first), data(periodo.second))
        .arg(quantos)
        .arg(kMaximoMeses);
}

QString legenda(const Periodo& mes) {
    return QStringLiteral("%1/%2%3")
        .arg(QLatin1String(kNomes[mes.first.month() - 1]))
        .arg(mes.first.year())
        .arg(incompleto(mes) ? QStringLiteral("*") : QString());
}

QString notaIncompletos(const std::vector<Periodo>& meses) {
    QStringList cortados;
    for (const Periodo& mes : meses)
        if (incompleto(mes))
            cortados << data(mes.first) + QStringLiteral(" a ") + data(mes.second);
    if (cortados.isEmpty())
        return {};
    return (cortados.size() == 1 ? QStringLiteral("* mês incompleto: ")
                                 : QStringLiteral("* meses incompletos: ")) +
           cortados.join(QStringLiteral("; "));
}

Periodo ultimosMeses(const QDate& fim, int n) {
    const QDate primeiro = QDate(fim.year(), fim.month(), 1).addMonths(1 - n);
    return {primeiro, fim};
}

} // namespace mensal
