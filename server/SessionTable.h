#pragma once

struct sqlite3;

namespace server {

// Name of the virtual-table module of tables whose rows belong to the connection that wrote
// them, as the rows of Oracle's global temporary tables belong to their session:
//   CREATE VIRTUAL TABLE KORVA.CLAUSULA_IN USING korva_sessao(CHAVE INTEGER NOT NULL, ...)
// Every connection sees the same columns and only its own rows; the rows end with the
// connection and follow its transactions. Text written into NUMBER and DATE columns is
// converted as the session's formats read it.
inline constexpr const char* kSessionTableModule = "korva_sessao";

// Registers the module on a connection; its rows live as long as the connection.
void registerSessionTables(sqlite3* db);

} // namespace server
