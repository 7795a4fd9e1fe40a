#pragma once

#include <QString>

namespace server {

// The server's readable wording of raw error messages (korva.pkg_erro.mensagem_erro).
class ErrorMessages {
public:
    // A message for the user in Portuguese: the wording of the first known ORA- code in raw
    // (or of a known SQLite message), the application's own text for ORA-20000..20999, a
    // general wording with the code for other ORA- codes, and raw itself otherwise.
    static QString readable(const QString& raw);
};

class Session;
void registerErrorRoutines(Session& session);

} // namespace server
