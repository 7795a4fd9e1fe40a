#pragma once

#include <QString>

// Registers the driver of "Data_Base" for the kind of connection the host hands to DBSync and
// the module opens by itself: "odbc" (an ODBC connection handle, SQLHDBC, and data sources of
// the ODBC driver manager) or "servidor-teste" (the test server's sqlite3*; the default when
// empty). Any other kind makes every connection fail with a message naming the setting.
void registerModuleDriver(const QString& kind);
