#pragma once

#include <QStringList>

// Pieces the four consumption statements are assembled from.
namespace ConsumoSql::partes {

// Which consumption statement a piece belongs to.
struct Variante {
    bool porObjeto; // cost object first; otherwise family first
    bool detalhe;   // carries the commitment of each movement
    // The movements behind one line of a summary: the detailed columns, the summary's own
    // direct applications (so that the sums agree with the line's), and the line's cost object.
    bool linha = false;
};

// Where a branch takes its descriptive columns from.
struct Origem {
    QString objeto; // the branch's cost object, the one the scope tests
    QString codigoObjeto;
    QString descricaoObjeto;
    QString classificacaoObjeto;
    QString empenho;
    QString codigoFamilia;
    QString nomeFamilia;
    QString codigoMaterial;
    QString nomeMaterial;
    QString unidadeMaterial;
};

// One expression of a select list and the name it is given.
struct Coluna {
    QString expressao;
    QString nome;
};

// The columns from the cost object to the material unit, in the order of the result.
QList<Coluna> descritivas(const Variante& variante, const Origem& origem);
QStringList nomesDescritivas(const Variante& variante);

// Filters by material, warehouse, family, group and company; 0 lets every non-NULL value pass.
QStringList filtros(const QString& almoxarifado);
// The staged cost objects, with or without their descendants, or all of them.
QStringList escopo(const QString& objeto);
// The cost object of the line whose movements are listed (CODIGO_OBJETO_LINHA, 0 = any).
QStringList objetoDaLinha(const QString& objeto);
// Joins of a cost object to the connected user's employee links.
QStringList acesso(const QString& objeto);

// REL: the four branches, one row per movement item and access link.
QStringList ramos(const Variante& variante);
// Branch 4: direct applications from receiving notes.
QStringList aplicacaoDireta(const Variante& variante);

// The summary's groups of one period (DATA_INICIAL, DATA_FINAL) as a derived table W: one row
// per key with QUANTIDADE, VALOR, VALOR_UNITARIO_MEDIO and the period's echoes.
QStringList nivelDeGrupos(const Variante& variante);

// Lines of a multi-line literal, the leading line break dropped.
QStringList linhas(const char* texto);
// "expr NAME," lines of a select list, the last one without the comma; the first line starts
// with inicio, the others with recuo.
QStringList lista(const QList<Coluna>& colunas, const QString& inicio, const QString& recuo);

} // namespace ConsumoSql::partes
