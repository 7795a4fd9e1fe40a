#pragma once

#include <QString>

// Settings of a connection the module opens by itself (no host handle). None has a built-in
// value: each comes from the environment (KORVA_SERVER_NAME, KORVA_USER_NAME, KORVA_PASSWORD,
// KORVA_ROLE_PASSWORD) or else from the [Conexao] section of the file named by
// KORVA_SETTINGS_FILE, or "korva-modulo.ini" beside the host executable. The kind of
// connection (KORVA_DRIVER, key Driver: "odbc" or "servidor-teste") and the SQL its server
// reads (KORVA_DIALECT, key Dialeto: "oracle" or "postgresql"; none: asked of the server) come
// from the same places.
struct ModuleSettings {
    QString driver;
    QString dialect;
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    static ModuleSettings load();
};
