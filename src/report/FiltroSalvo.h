#pragma once

#include "PeriodoRelativo.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The filters of the report window saved under a name: what the window's controls hold, with the
// period kept either as its two dates or as a relative one resolved on the day it is applied.
struct FiltroSalvo {
    QString nome;
    // Seen by every database user of this machine's store, not only by the one who saved it.
    bool compartilhado = false;
    int empresa = 0;
    PeriodoRelativo periodo = PeriodoRelativo::Fixo;
    QDate inicio; // with Fixo
    QDate fim;
    // Codes; 0 is every one.
    qint64 familia = 0;
    qint64 grupo = 0;
    qint64 material = 0;
    qint64 almoxarifado = 0;
    QStringList objetos;
    bool filhos = true;
    int resumo = 0; // 0 family first, 1 cost object first
    bool segundoNivel = true;
    bool materiais = true;
    bool detalhes = false;
    int valor = 0; // 0 average cost, 1 last receiving
    bool estoque = true;
    bool aplicacaoMateriais = false;
    bool aplicacaoServicos = false;
    // The "Comparar com" box's position: 0 none, 1 the period before, 2 the year before, 3 the
    // two dates below, 4 month by month by value, 5 month by month by quantity and value.
    int comparar = 0;
    QDate comparacaoInicio; // with 3, fixed whatever the period
    QDate comparacaoFim;

    // The dates the report runs over on the given day.
    std::pair<QDate, QDate> datas(const QDate& hoje) const;

    QJsonObject paraJson() const;
    // Whether the set holds what a reader of the first format would not see (a comparison or the
    // month view): it would run another report under the same name.
    bool precisaFormato2() const { return comparar != 0; }
    // Throws platform::UserError naming the set when the object is not a saved filter set.
    static FiltroSalvo deJson(const QJsonObject& objeto);
};
