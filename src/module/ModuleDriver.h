#pragma once

#include <QString>

// Registers the driver of "Data_Base" for the kind of connection the host hands to DBSync and
// the module opens by itself: "odbc" (the default: an ODBC connection handle, SQLHDBC, and data
// sources of the ODBC driver manager) or "servidor-teste" (a handle of the test server's
// library, loaded from beside the module). A kind nobody can use (a typo, a missing test-server
// library) makes every connection fail with a message naming the setting or the file. An ODBC
// connection reads dialect ("oracle", "postgresql" or empty: asked of the server).
void registerModuleDriver(const QString& kind, const QString& dialect);
