#pragma once

#include "ClausulaPesquisa.h"

#include <QString>

class QComboBox;

namespace platform::db {
class Query;
}

namespace lookup {

// Statement work shared by the pick lists whose statement has the seven-line shape.

// Writes the shape around the caller's statement (with the sort line when a column is named)
// and opens the query.
void abreConsulta(platform::db::Query& query, const QString& sql, const QString& campoOrdem);
// Replaces the search condition, binds its value and opens the query again.
void buscaNaConsulta(platform::db::Query& query, const CondicaoPesquisa& condicao);
// Replaces the sort by one on the named column (ascending) and opens the query again.
void ordenaConsulta(platform::db::Query& query, const QString& campo);
// Fills the column list with the query's fields and selects item posicao (from 1); with
// semRowid the ROWID column is left out after the selection was made.
void preencheColunas(QComboBox* colunas, const platform::db::Query& query, int posicao,
                     bool semRowid);

} // namespace lookup
