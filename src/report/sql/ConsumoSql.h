#pragma once

#include <QStringList>

// The Oracle statements of the consumption report, one line per list item, for the report
// window's query components (the names in the comments).
namespace ConsumoSql {

// Q_Relatorio: consumption rows, family first.
QStringList relatorio();
// Q_RelatorioObjetoCusto: consumption rows, cost object first.
QStringList relatorioObjetoCusto();
// Q_RelatorioDetalhe: the detailed text run inside Q_Relatorio.
QStringList relatorioDetalhe();
// Q_RelatorioObjetoCustoDetalhe: the detailed text run inside Q_RelatorioObjetoCusto.
QStringList relatorioObjetoCustoDetalhe();
// Q_RelatorioComparado: the summary rows of two periods side by side, family first or cost object
// first: the period's (DATA_INICIAL, DATA_FINAL) and the comparison's (DATA_INICIAL_COMP,
// DATA_FINAL_COMP) quantities and values, the variation in R$ and in % (NULL where the comparison
// comes to nothing), over the same filters and toggles as the plain summary.
QStringList relatorioComparado(bool porObjeto);
// Q_RelatorioMensal: the summary rows month by month, family first or cost object first: for
// month n (1..meses, bound as DATA_INICIAL_Mnn and DATA_FINAL_Mnn) QUANTIDADE_Mnn and VALOR_Mnn,
// the plain summary of that month; QUANTIDADE and VALOR, the plain summary of the whole period
// (DATA_INICIAL, DATA_FINAL); over the same filters and toggles as the plain summary.
QStringList relatorioMensal(bool porObjeto, int meses);
// Q_Lancamentos: the movements behind one line of a summary, family first or cost object first:
// the detailed columns with the summary's own valuation, restricted to the line's cost object
// (CODIGO_OBJETO_LINHA, 0 = any); its family and material come through the usual filters.
QStringList lancamentos(bool porObjeto);
// Q_ValidaObjetoCusto: a cost-object code checked against the connected user's links.
QStringList validaObjetoCusto();
// q_Empresa: the companies the user may choose, " <Todas>" first.
QStringList empresa();

} // namespace ConsumoSql
