#include "PeriodoComparado.h"

#include "platform/db/DateFormat.h"

namespace comparacao {

namespace {

qint64 dias(const Periodo& periodo) {
    return periodo.first.daysTo(periodo.second) + 1;
}

QString data(const QDate& dia) {
    return dia.toString(platform::db::dateFormat());
}

} // namespace

Periodo periodo(Comparacao kind, const Periodo& relatorio, const Periodo& outro) {
    switch (kind) {
    case Comparacao::Nenhuma:
        return {};
    case Comparacao::PeriodoAnterior:
        return {relatorio.first.addDays(-dias(relatorio)), relatorio.first.addDays(-1)};
    case Comparacao::AnoAnterior:
        return {relatorio.first.addYears(-1), relatorio.second.addYears(-1)};
    case Comparacao::Datas:
        return outro;
    }
    return {};
}

QString recusa(const Periodo& relatorio, const Periodo& comparado) {
    if (!comparado.first.isValid() || !comparado.second.isValid())
        return QStringLiteral("Período de comparação não informado corretamente!");
    if (comparado.second < comparado.first)
        return QStringLiteral("Data inicial da comparação não pode ser maior que a data final!");
    if (comparado.first <= relatorio.second && relatorio.first <= comparado.second)
        return QStringLiteral("O período de comparação (%1 a %2) tem dias em comum com o período "
                              "do relatório (%3 a %4)!")
            .arg(data(comparado.first), data(comparado.second), data(relatorio.first),
                 data(relatorio.second));
    return {};
}

QString legenda(const Periodo& relatorio, const Periodo& comparado) {
    QString texto =
        QStringLiteral("Comparado com %1 a %2").arg(data(comparado.first), data(comparado.second));
    if (dias(relatorio) != dias(comparado))
        texto += QStringLiteral(" (%1 dias contra %2)").arg(dias(relatorio)).arg(dias(comparado));
    return texto;
}

} // namespace comparacao
