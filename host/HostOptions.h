#pragma once

#include "HeadlessRun.h"

#include <QString>
#include <QStringList>

// The demo host's command line.
struct HostOptions {
    QString databaseFolder;
    QString user;
    QString language;
    QString company;
    QString modulePath;
    // An ODBC connection string: the host and the module work on that server instead of the
    // test server's folder, which then only holds the generated demo data.
    QString odbc;
    bool modeless = false;
    // Demo data to generate: 0 = only when the database is empty.
    qint64 scale = 0;
    int closeAfterMs = 0;
    // A server routine that fails as the online accounting does (CTB_ONLINE); empty = none.
    QString accountingFailure;
    // The paper the report prints on (a4, carta, oficio, legal, a5); empty = as last chosen.
    QString paper;
    // Set when the report goes to a PDF file without a screen.
    bool headless = false;
    HeadlessRun::Filters filters;
    // Set by --help and --version: the text to print instead of running.
    QString helpText;

    // Throws UsageError, naming the option, for an unknown option or a value it does not take.
    static HostOptions parse(const QStringList& arguments);
};
