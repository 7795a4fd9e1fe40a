#pragma once

#include <QString>

// A throwaway PostgreSQL server for tests and benchmarks: a cluster made by initdb in a
// temporary folder, listening only on a Unix socket in that folder (no TCP), with one user
// "korva" whose password is made up for the run. As root it runs as the "postgres" system
// user, since PostgreSQL refuses to run as root. Stopped and removed with the object.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Empty when the server runs; otherwise why it does not, naming the missing package.
    QString error() const { return m_error; }
    // Empty when both the server and its ODBC driver are there; otherwise what is missing.
    QString odbcMissing() const;
    bool start();
    void stop();

    QString user() const { return QStringLiteral("korva"); }
    QString password() const { return m_password; }
    QString socketFolder() const { return m_folder; }
    // A psqlODBC connection string to the database "postgres", without user and password.
    QString odbcConnectionString() const;
    // Runs psql with one command as the user "korva"; its output goes to output, or nowhere
    // when output is null. False with error() set when psql fails.
    bool psql(const QString& command, QString* output = nullptr);

private:
    void watchOverTheTest();
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr,
             bool keepOutput = true);

    QString m_bin;
    QString m_folder;
    QString m_password;
    QString m_error;
    bool m_running = false;
};

// Path of an ODBC driver library installed by Debian (psqlodbcw.so, libsqlite3odbc.so), or an
// empty text when its package is not installed.
QString odbcDriverLibrary(const QString& fileName);
