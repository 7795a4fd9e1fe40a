#pragma once

#include "ClausulaPesquisa.h"

#include <QString>
#include <QStringList>

class QComboBox;

namespace platform::db {
class Query;
class Variant;
} // namespace platform::db

namespace lookup {

// Statement work shared by the pick lists, whose statements carry the two marker lines.

// Writes the seven-line shape around the caller's statement (with the sort line when a column is
// named) and opens the query.
void abreConsulta(platform::db::Query& query, const QString& sql, const QString& campoOrdem);
// Replaces the search condition, appends the further lines, binds the condition's value and opens
// the query again.
void buscaNaConsulta(platform::db::Query& query, const CondicaoPesquisa& condicao,
                     const QStringList& maisLinhas = {});
// After a search: true when it found exactly one row; several rows end the search silently, the
// first row current, so that nothing after it runs.
bool achouUmaLinha(platform::db::Query& query);
// Field campo (from 0) of the current row; Null when there is no current row: the query is
// empty, or closed after the database rejected a search.
platform::db::Variant valorDaLinhaAtual(platform::db::Query& query, int campo);
// Replaces the sort by one on the named column (ascending) and opens the query again.
void ordenaConsulta(platform::db::Query& query, const QString& campo);
// Fills the column list with the query's fields and selects item posicao (from 1); with
// semRowid the ROWID column is left out after the selection was made.
void preencheColunas(QComboBox* colunas, const platform::db::Query& query, int posicao,
                     bool semRowid);

} // namespace lookup
