#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace server {

// korva-sql: runs Oracle statements on a test server through the module's data layer and
// prints their rows as tab-separated text.
class SqlConsole {
public:
    // arguments without the program name. Returns the exit code: 0, or 1 after an error
    // (written to err).
    static int run(const QStringList& arguments, QTextStream& in, QTextStream& out,
                   QTextStream& err);

    // Statements read from a script: separated by lines that hold only "/".
    static QStringList splitScript(const QString& script);
};

} // namespace server
