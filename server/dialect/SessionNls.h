#pragma once

#include "DateFormat.h"
#include "platform/sql/SqlTree.h"

#include <string>

struct sqlite3;
struct sqlite3_context;

namespace server::dialect {

// A session's NLS settings as the ERP's Brazilian sessions start (NLS_NUMERIC_CHARACTERS ',.',
// NLS_DATE_FORMAT 'DD/MM/YYYY HH24:MI:SS', NLS_SORT BINARY), changed by ALTER SESSION SET. They
// decide Oracle's implicit conversions and TO_CHAR, TO_NUMBER and TO_DATE without a format.
struct SessionNls {
    char decimal = ',';
    char group = '.';
    std::string dateFormat{kDefaultDateFormat};
};

// The settings of the connection whose function runs on this thread (NlsScope), or the defaults.
const SessionNls& currentNls();

// Makes a function's user data (a SessionNls) the current settings while it runs.
class NlsScope {
public:
    explicit NlsScope(sqlite3_context* context);
    ~NlsScope();
    NlsScope(const NlsScope&) = delete;
    NlsScope& operator=(const NlsScope&) = delete;

private:
    const SessionNls* previous_;
};

// ORA_SET_NLS(name, value), the translation of ALTER SESSION SET, on the connection's settings;
// the connection owns them from here on.
void registerSessionNls(sqlite3* db, SessionNls* nls);

// ALTER SESSION SET NLS_… = '…' [NLS_… = '…' …] as SELECT ORA_SET_NLS(…); "não suportado" for a
// parameter the server does not emulate.
std::string translateAlterSession(const Seq& statement);

} // namespace server::dialect
