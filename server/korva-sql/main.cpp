#include "SqlConsole.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = server::SqlConsole::run(app.arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return code;
}
