#include "SqlConsole.h"
#include "korva/Version.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (app.arguments().contains(QStringLiteral("--version"))) {
        out << "korva-sql " KORVA_VERSION "\n";
        return 0;
    }
    const int code = server::SqlConsole::run(app.arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return code;
}
