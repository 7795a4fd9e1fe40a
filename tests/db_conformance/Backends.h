#pragma once

#include "platform/db/Driver.h"

#include <QString>
#include <functional>
#include <memory>

// A server the data layer must behave the same on: the test server through SqliteDriver, and
// PostgreSQL and SQLite through their ODBC drivers and OdbcDriver.
struct Backend {
    QString name;
    // Column types of the conformance table: whole number, decimal, text, date, binary.
    QString whole, decimal, text, date, binary;
    // A statement that fails on the server, what its message holds and its native code.
    QString failing = QStringLiteral("SELECT * FROM tabela_inexistente");
    QString failureText = QStringLiteral("tabela_inexistente");
    long failureCode = 0;
    // A server error raised with an Oracle-style text, or empty when the server has no way.
    QString raisesOracleText;
    // Whether the size described for a computed text column holds its longest value.
    bool describesComputedTexts = true;

    std::shared_ptr<platform::db::Driver> driver;
    // A host's own connection: opened, then closed by the host (never by the driver).
    std::function<void*()> openHostHandle;
    std::function<void(void*)> closeHostHandle;
    // Why this backend cannot run here (a package not installed); empty when it can.
    std::function<QString()> missing;
};

const Backend& backend(const QString& name);
QStringList backendNames();

class PostgresServer;
// The throwaway PostgreSQL server of this run, started on first use.
PostgresServer& postgres();
