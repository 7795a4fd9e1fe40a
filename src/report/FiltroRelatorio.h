#pragma once

#include "PeriodoComparado.h"
#include "SelecaoLayout.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What the report window's controls hold as a run starts, read once: the run binds, captions and
// describes the report from it, and a line of the summary opens its movements with it, whatever
// the controls hold by then.
struct FiltroRelatorio {
    // A code row: its value (0 is every one), its text as the field shows it, and the
    // description beside it.
    struct Codigo {
        double valor = 0;
        QString texto;
        QString descricao;
    };

    double empresa = 0;
    QString nomeEmpresa;
    QDate inicio;
    QDate fim;
    // The dates as the fields show them.
    QString textoInicio;
    QString textoFim;
    Codigo familia;
    Codigo grupo;
    Codigo material;
    Codigo almoxarifado;
    // The cost objects as typed, one a line; empty is every one.
    QString objetos;
    bool filhos = true;
    int resumo = 0; // 0 family first, 1 cost object first
    bool segundoNivel = true;
    bool materiais = true;
    bool detalhe = false;
    int valor = 0; // 0 average cost, 1 last receiving
    bool estoque = true;
    bool aplicacaoMateriais = false;
    bool aplicacaoServicos = false;
    // The captions of the boxes ticked under "Itens" and under " Relatório ".
    QStringList itensMarcados;
    QStringList exibirMarcados;
    // The index of "Comparar com" and its two dates.
    int comparar = 0;
    QDate comparacaoInicio;
    QDate comparacaoFim;

    SelecaoLayout escolha() const;
    // The comparison asked for; none with the analytic listing or month by month.
    Comparacao comparacao() const;
    bool mensal() const;
    // Month by month of quantities and values.
    bool quantidades() const;
    std::pair<QDate, QDate> periodo() const { return {inicio, fim}; }
    std::pair<QDate, QDate> periodoComparado() const;

    // The headers' captions: "(10) - Família", "Custo médio", "Estoque/Aplicação Direta".
    static QString legenda(const Codigo& codigo);
    QString legendaValor() const;
    QString legendaItens() const;

    // What a file of the report says of its filters, in order, with the whole list of the cost
    // objects accepted (which the header may cut).
    std::vector<std::pair<QString, QString>> parametros(bool todosObjetos,
                                                        const QStringList& aceitos) const;
};
