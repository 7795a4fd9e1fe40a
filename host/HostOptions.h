#pragma once

#include <QString>
#include <QStringList>

// The demo host's command line.
struct HostOptions {
    QString databaseFolder;
    QString user;
    QString language;
    QString company;
    QString modulePath;
    bool modeless = false;
    int closeAfterMs = 0;

    // Prints help or an error and exits on --help or bad options.
    static HostOptions parse(const QStringList& arguments);
};
