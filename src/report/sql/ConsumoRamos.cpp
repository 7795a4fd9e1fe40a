/*
 * Writes the innermost query of the consumption statements: material requisitions, product
 * requisitions, returns and direct applications, joined by UNION ALL. Each branch is first
 * described as a Ramo, then selecao turns it into text with the same column order, which the union
 * depends on. The three stock branches share their price rule and closing conditions, while direct
 * applications come from aplicacaoDireta as an inline view. ramos puts them together and, for the
 * listing behind one line, narrows each to that line's cost object.
 */
#include "ConsumoPartes.h"

namespace ConsumoSql::partes {

namespace {

// One branch of REL: its result columns and its sources and conditions.
struct Ramo {
    // Emitted as an SQL comment ahead of the branch's select, so it must not contain the closing
    // mark of one.
    const char* comentario;
    QString tipo;
    QString documento;
    QString usuario;
    Origem origem;
    QString quantidade;
    QString valor;
    QString dataEntrada;
    // Ends inside the WHERE, with no GROUP BY or ORDER BY, so that further AND lines can still be
    // appended.
    QStringList fontes; // FROM and WHERE
};

// The scope tests the movement's own cost object column, while code, description and
// classification are read from OB, which each stock branch joins to that column.
Origem deEstoque(const QString& objeto, const QString& empenho) {
    return {objeto,
            QStringLiteral("OB.CODIGO_OBJETO_CUSTO"),
            QStringLiteral("OB.DESCRICAO"),
            QStringLiteral("OB.CLASSIFICACAO"),
            empenho,
            QStringLiteral("F.CODIGO_FAMILIA"),
            QStringLiteral("F.NOME"),
            QStringLiteral("M.CODIGO_MATERIAL"),
            QStringLiteral("M.NOME"),
            QStringLiteral("M.CODIGO_UNIDADE_MEDIDA")};
}

// The outer levels pick these columns by alias, but UNION ALL matches them by position and takes
// the names from the first branch. A column added to one branch must therefore be added to all, in
// the same place.
QStringList selecao(const Variante& variante, const Ramo& ramo) {
    QList<Coluna> colunas = {
        {ramo.tipo, QStringLiteral("TIPO")},
        {ramo.documento, QStringLiteral("DOCUMENTO")},
        {ramo.usuario, QStringLiteral("USUARIO")},
    };
    colunas += descritivas(variante, ramo.origem);
    colunas += {
        {ramo.quantidade, QStringLiteral("QUANTIDADE")},
        {ramo.valor, QStringLiteral("VALOR")},
        {ramo.dataEntrada, QStringLiteral("DATA_ENTRADA")},
    };
    return QStringList{QStringLiteral("/* %1 */").arg(QString::fromUtf8(ramo.comentario))} +
           lista(colunas, QStringLiteral("SELECT "), QStringLiteral("       ")) + ramo.fontes;
}

// Average cost: the ledger's unit value, else the item's own; last receiving: the price as of
// the final date.
QString valorUnitario(const QString& doItem) {
    // The ledger is outer-joined, so C.VALOR_UNITARIO is NULL for an item without an entry, and
    // NVL then takes doItem. Any :VALOR other than 0 selects the last receiving price.
    return QStringLiteral("DECODE(:VALOR, 0, NVL(C.VALOR_UNITARIO, %1), "
                          "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, :DATA_FINAL))")
        .arg(doItem);
}

// What every branch from stock ends with: the user's access to the cost object, the stock option,
// the period on the movement's date, the filters and the scope on the branch's cost object.
QStringList condicoesDeEstoque(const Ramo& ramo, const QString& data, const QString& almoxarifado) {
    QStringList condicoes = acesso(QStringLiteral("OB.CODIGO_OBJETO_CUSTO"));
    condicoes
        << QStringLiteral("   AND :ESTOQUE = 1")
        << QStringLiteral("   AND %1 BETWEEN :DATA_INICIAL AND (:DATA_FINAL + 0.9999)").arg(data);
    condicoes += filtros(almoxarifado);
    condicoes += escopo(ramo.origem.objeto);
    return condicoes;
}

Ramo requisicoesMateriais() {
    // Each item is rounded to cents before any summing: 3 units at 1.333 make 3.999, stored as
    // 4.00. Totals are thus sums of rounded amounts.
    Ramo ramo{
        "REQUISIÇÕES DE MATERIAIS",
        QStringLiteral("'R'"),
        QStringLiteral("NVL(R.DOCUMENTO, C.DOCUMENTO)"),
        QStringLiteral("NVL(R.SOLICITANTE, R.USUARIO_CRIACAO)"),
        deEstoque(QStringLiteral("I.CODIGO_OBJETO_CUSTO"), QStringLiteral("I.CODIGO_EMPENHO")),
        QStringLiteral("I.QUANTIDADE_RETIRADA"),
        QStringLiteral("ROUND(I.QUANTIDADE_RETIRADA * %1, 2)")
            .arg(valorUnitario(QStringLiteral("I.VALOR_UNITARIO"))),
        QStringLiteral("C.DATA_DIGITACAO"),
        linhas(R"(
  FROM KORVA_MAT.REQUISICAO R,
       KORVA_MAT.ITEM_REQUISICAO I,
       KORVA_MAT.TIPO_MOVIMENTACAO T,
       KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C,
       KORVA_MAT.MATERIAL M,
       KORVA_MAT.FAMILIA F,
       KORVA_GER.OBJETO_CUSTO OB,
       KORVA_MAT.ALMOXARIFADO A,
       KORVA_GER.OBJETO_CUSTO_FUNCIONARIO CFUN,
       KORVA_RH.FUNCIONARIO FUN
 WHERE R.ANO_REQUISICAO = I.ANO_REQUISICAO
   AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO
   AND T.CODIGO_TIPO_MOVIMENTACAO = R.CODIGO_TIPO_MOVIMENTACAO
   /* Não trazer as transferencias */
   AND T.CLASSIFICACAO <> 'T'
   AND C.SEQUENCIAL_MATERIAL(+) = I.SEQUENCIAL_MATERIAL
   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
   AND M.CODIGO_FAMILIA = F.CODIGO_FAMILIA
   AND OB.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO
   AND I.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO)")};
    // Appended after the initializer because the conditions read the cost object from the finished
    // ramo.origem. The period tests the fulfilment date, whereas the date shown is the ledger's
    // and is NULL without an entry.
    ramo.fontes += condicoesDeEstoque(ramo, QStringLiteral("I.DATA_ATENDIMENTO"),
                                      QStringLiteral("I.CODIGO_ALMOXARIFADO"));
    return ramo;
}

Ramo requisicoesProdutos() {
    // A quantity typed in kilograms counts by weight.
    const QString quantidade =
        QStringLiteral("DECODE(UPPER(IP.CODIGO_UNIDADE_DIGITADA), 'KG', IP.PESO, IP.QUANTIDADE)");
    // A product is reported under the material it points to, which supplies family, name and unit.
    // The ledger is reached in two steps, through CP and then C, and both need the outer join: an
    // inner second step would drop the items without a product entry. This branch has no
    // commitment, so NULL fills that column.
    Ramo ramo{"REQUISIÇÕES DE PRODUTOS",
              QStringLiteral("'R'"),
              QStringLiteral("NVL(RP.DOCUMENTO, C.DOCUMENTO)"),
              QStringLiteral("IP.USUARIO"),
              deEstoque(QStringLiteral("IP.CODIGO_OBJETO_CUSTO"), QStringLiteral("NULL")),
              quantidade,
              QStringLiteral("ROUND(%1 * %2, 2)")
                  .arg(quantidade, valorUnitario(QStringLiteral("IP.VALOR_UNITARIO"))),
              QStringLiteral("C.DATA_DIGITACAO"),
              linhas(R"(
  FROM KORVA_VEN.REQUISICAO_PRODUTO RP,
       KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP,
       KORVA_MAT.TIPO_MOVIMENTACAO T,
       KORVA_VEN.CONTA_CORRENTE_PRODUTO CP,
       KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C,
       KORVA_VEN.PRODUTO P,
       KORVA_MAT.MATERIAL M,
       KORVA_MAT.FAMILIA F,
       KORVA_GER.OBJETO_CUSTO OB,
       KORVA_MAT.ALMOXARIFADO A,
       KORVA_GER.OBJETO_CUSTO_FUNCIONARIO CFUN,
       KORVA_RH.FUNCIONARIO FUN
 WHERE RP.ID_REQUISICAO_PRODUTO = IP.ID_REQUISICAO_PRODUTO
   AND T.CODIGO_TIPO_MOVIMENTACAO = RP.CODIGO_TIPO_MOVIMENTACAO
   /* Trazer as requisicoes */
   AND T.CLASSIFICACAO = 'R'
   AND CP.SEQUENCIAL_CONTA_CORRENTE(+) = IP.SEQUENCIAL_CONTA_CORRENTE
   AND C.SEQUENCIAL_MATERIAL(+) = CP.CONTA_CORRENTE_ESTOQUE
   AND IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
   AND M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
   AND M.CODIGO_FAMILIA = F.CODIGO_FAMILIA
   AND OB.CODIGO_OBJETO_CUSTO = IP.CODIGO_OBJETO_CUSTO
   AND RP.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO)")};
    ramo.fontes += condicoesDeEstoque(ramo, QStringLiteral("RP.DATA_MOVIMENTO"),
                                      QStringLiteral("RP.CODIGO_ALMOXARIFADO"));
    return ramo;
}

Ramo devolucoes() {
    // Without a ledger entry a return is valued at the average cost of its date, 0 when none.
    const QString unitario =
        QStringLiteral("DECODE(:VALOR, 0, NVL(C.VALOR_UNITARIO, "
                       "ROUND(NVL(KORVA_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, D.DATA, "
                       "A.CODIGO_EMPRESA), 0), 3)), "
                       "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, :DATA_FINAL))");
    // Quantity and value are negated so that returns subtract: 4 units at 2.50 give -4 and -10.00.
    // They offset requisitions within one group only when :TIPO is 0, because otherwise 'R' and
    // 'D' are separate keys.
    Ramo ramo{
        "DEVOLUÇÕES",
        QStringLiteral("'D'"),
        QStringLiteral("C.DOCUMENTO"),
        QStringLiteral("C.USUARIO_DEVOLUCAO"),
        deEstoque(QStringLiteral("I.CODIGO_OBJETO_CUSTO"), QStringLiteral("I.CODIGO_EMPENHO")),
        QStringLiteral("I.QUANTIDADE_DEVOLVIDA * -1"),
        QStringLiteral("ROUND(I.QUANTIDADE_DEVOLVIDA * %1, 2) * -1").arg(unitario),
        QStringLiteral("C.DATA_DIGITACAO"),
        linhas(R"(
  FROM KORVA_MAT.DEVOLUCAO D,
       KORVA_MAT.ITEM_DEVOLUCAO I,
       KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C,
       KORVA_MAT.MATERIAL M,
       KORVA_MAT.FAMILIA F,
       KORVA_MAT.ALMOXARIFADO A,
       KORVA_GER.OBJETO_CUSTO OB,
       KORVA_GER.OBJETO_CUSTO_FUNCIONARIO CFUN,
       KORVA_RH.FUNCIONARIO FUN
 WHERE D.ANO_DEVOLUCAO = I.ANO_DEVOLUCAO
   AND D.NUMERO_DEVOLUCAO = I.NUMERO_DEVOLUCAO
   AND C.SEQUENCIAL_MATERIAL(+) = I.SEQUENCIAL_MATERIAL
   AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND M.CODIGO_FAMILIA = F.CODIGO_FAMILIA
   AND D.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
   AND I.CODIGO_OBJETO_CUSTO = OB.CODIGO_OBJETO_CUSTO)")};
    ramo.fontes +=
        condicoesDeEstoque(ramo, QStringLiteral("D.DATA"), QStringLiteral("D.CODIGO_ALMOXARIFADO"));
    return ramo;
}

// The origin names columns of V, not of the base tables. V has the classification only in the cost
// object layouts and the commitment only in the detailed ones, which is also when descritivas uses
// these expressions.
Ramo aplicacoes(const Variante& variante) {
    const Origem origem{
        QStringLiteral("V.CODIGO_OBJETO_CUSTO"), QStringLiteral("V.CODIGO_OBJETO_CUSTO"),
        QStringLiteral("V.DESCRICAO_OBJ"),       QStringLiteral("V.CLASSIFICACAO_OBJETO"),
        QStringLiteral("V.CODIGO_EMPENHO"),      QStringLiteral("V.CODIGO_FAMILIA"),
        QStringLiteral("V.NOME_FAMILIA"),        QStringLiteral("V.CODIGO_MATERIAL"),
        QStringLiteral("V.NOME_MATERIAL"),       QStringLiteral("V.CODIGO_UNIDADE_MEDIDA")};
    Ramo ramo{"MATERIAIS COM APLICAÇÃO",
              QStringLiteral("'A'"),
              QStringLiteral("V.DOCUMENTO"),
              QStringLiteral("V.USUARIO"),
              origem,
              QStringLiteral("V.QUANTIDADE"),
              QStringLiteral("V.VALOR"),
              QStringLiteral("V.DATA_ENTRADA"),
              {QStringLiteral("  FROM (")}};
    // Access, period and filters are already applied inside the view, and :ESTOQUE plays no part
    // in this branch; :ADMATERIAL and :ADSERVICO switch it instead.
    ramo.fontes += aplicacaoDireta(variante);
    // A row whose price or quantity is NULL has a NULL value and is left out entirely, so its
    // quantity does not reach the totals either.
    ramo.fontes += linhas(R"(
       ) V
 WHERE V.VALOR IS NOT NULL)");
    ramo.fontes += escopo(QStringLiteral("V.CODIGO_OBJETO_CUSTO"));
    return ramo;
}

} // namespace

QStringList ramos(const Variante& variante) {
    QStringList texto;
    Ramo todos[] = {requisicoesMateriais(), requisicoesProdutos(), devolucoes(),
                    aplicacoes(variante)};
    for (Ramo& ramo : todos) {
        // Must come before selecao, which copies fontes into the text. The extra AND is valid
        // because every branch ends with the parenthesised scope condition.
        if (variante.linha)
            ramo.fontes += objetoDaLinha(ramo.origem.objeto);
        // UNION ALL keeps movements that happen to be identical in every column; a plain UNION
        // would merge them and lower the sums.
        if (!texto.isEmpty())
            texto.append(QStringLiteral("UNION ALL"));
        texto += selecao(variante, ramo);
    }
    return texto;
}

} // namespace ConsumoSql::partes
