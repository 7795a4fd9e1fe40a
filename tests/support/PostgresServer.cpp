/*
 * Runs a private PostgreSQL cluster by calling its command-line programs. The constructor finds
 * the programs, makes the folder, runs initdb and starts the server, stopping at the first failure
 * with the reason in m_error. All programs but the detached watcher go through run(), which
 * switches user when the process is root and supplies the password. m_running tells stop() whether
 * there is a server to end, and m_folder tells the destructor whether there is a folder to remove.
 */
#include "PostgresServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

namespace {
QString newestPostgresBin() {
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Goes backwards through the sorted names and takes the first folder that has initdb, since a
    // version folder may exist without the server programs.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// A password that needs the connection string's braces: ';', '=' and '}' inside.
QString madeUpPassword() {
    return QStringLiteral("s;e=n}h@") +
           QString::number(QRandomGenerator::system()->generate64(), 36);
}
} // namespace

QString odbcDriverLibrary(const QString& fileName) {
    for (const QString& folder :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"),
          QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc")}) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

PostgresServer::PostgresServer() : m_bin(newestPostgresBin()), m_password(madeUpPassword()) {
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL não instalado (pacote postgresql; rode "
                                 "scripts/install-deps).");
        return;
    }
    char pattern[] = "/tmp/korva-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_error = QStringLiteral("Pasta temporária não criada.");
        return;
    }
    m_folder = QString::fromLocal8Bit(pattern);
    // mkdtemp gives the folder to root with access for its owner alone, so the postgres user must
    // own it before initdb can work inside.
    if (geteuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres || chown(pattern, postgres->pw_uid, postgres->pw_gid) != 0) {
            m_error = QStringLiteral("Usuário de sistema postgres ausente.");
            return;
        }
    }
    const QString passwordFile = m_folder + QStringLiteral("/senha");
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_password.toUtf8()) < 0)
        m_error = QStringLiteral("Arquivo de senha não gravado.");
    file.close();
    if (geteuid() == 0) {
        // Not null here: the same lookup was checked above, and a failure there has already
        // returned.
        const passwd* postgres = getpwnam("postgres");
        chown(passwordFile.toLocal8Bit().constData(), postgres->pw_uid, postgres->pw_gid);
    }
    // A password file that failed to be written stops the chain here, so initdb is not run and the
    // earlier message stays in m_error.
    const bool made =
        m_error.isEmpty() &&
        run(m_bin + QStringLiteral("/initdb"),
            {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-U"), user(),
             QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-A"),
             QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
             QStringLiteral("--locale=C"), QStringLiteral("--no-sync")});
    // initdb needs the file only while it runs, so it goes whether or not initdb succeeded.
    QFile::remove(passwordFile);
    if (made && start())
        watchOverTheTest();
}

// A test that crashes runs no destructor: a small watcher stops and removes the server once
// this process is gone.
void PostgresServer::watchOverTheTest() {
    const QString asPostgres =
        geteuid() == 0 ? QStringLiteral("runuser -u postgres -- ") : QString();
    // kill -0 sends no signal and only tests whether the process exists, once a second. After a
    // normal end the destructor has already removed the folder, so pg_ctl fails silently and rm
    // finds nothing.
    const QString script =
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                       "%2'%3/pg_ctl' -D '%4/data' -m immediate -w stop >/dev/null 2>&1; "
                       "rm -rf '%4'")
            .arg(QString::number(getpid()), asPostgres, m_bin, m_folder);
    QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script});
}

PostgresServer::~PostgresServer() {
    // The server must end before its data folder is removed, as it still writes there.
    stop();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

bool PostgresServer::start() {
    // With TCP off, the port only forms part of the socket's file name, so servers in different
    // folders can all use 5432. Turning off fsync and full_page_writes trades crash durability for
    // speed, which suits a cluster that is thrown away.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -p 5432 -c fsync=off "
                                           "-c full_page_writes=off")
                                .arg(m_folder);
    // -w waits until the server accepts connections, so a caller may connect as soon as this
    // returns true.
    m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-l"),
                     m_folder + QStringLiteral("/log"), QStringLiteral("-o"), options,
                     QStringLiteral("-w"), QStringLiteral("start")});
    return m_running;
}

void PostgresServer::stop() {
    if (!m_running)
        return;
    // Immediate mode skips the clean shutdown; a later start() on the same folder recovers from
    // the write-ahead log.
    run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"),
         QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    m_running = false;
}

QString PostgresServer::odbcMissing() const {
    if (!m_error.isEmpty())
        return m_error;
    if (odbcDriverLibrary(QStringLiteral("psqlodbcw.so")).isEmpty())
        return QStringLiteral("Driver ODBC do PostgreSQL não instalado (pacote odbc-postgresql; "
                              "rode scripts/install-deps).");
    return {};
}

QString PostgresServer::odbcConnectionString() const {
    // A host that begins with a slash is taken as a socket folder, so Servername carries the path.
    return QStringLiteral("DRIVER={%1};Servername=%2;Port=5432;Database=postgres")
        .arg(odbcDriverLibrary(QStringLiteral("psqlodbcw.so")), m_folder);
}

bool PostgresServer::psql(const QString& command, QString* output) {
    // -X ignores any psqlrc, while -A and -t drop alignment and headers, so the output holds bare
    // rows.
    const QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"),
                                QStringLiteral("-A"), QStringLiteral("-t"),
                                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                QStringLiteral("-h"), m_folder,
                                QStringLiteral("-U"), user(),
                                QStringLiteral("-d"), QStringLiteral("postgres"),
                                QStringLiteral("-c"), command};
    return run(m_bin + QStringLiteral("/psql"), arguments, output, output != nullptr);
}

bool PostgresServer::run(const QString& program, const QStringList& arguments, QString* output,
                         bool keepOutput) {
    QProcess process;
    QStringList command = arguments;
    QString executable = program;
    if (geteuid() == 0) {
        // The "--" keeps runuser from reading the program's own options as its own.
        command = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                              QStringLiteral("--"), program} +
                  arguments;
        executable = QStringLiteral("runuser");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), m_password);
    process.setProcessEnvironment(environment);
    // The postgres user may have no access to the caller's current directory, so the child starts
    // in one it can enter.
    process.setWorkingDirectory(m_folder.isEmpty() ? QDir::tempPath() : m_folder);
    if (!keepOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(executable, command);
    const bool finished = process.waitForFinished(120000);
    // Filled on failure too, so the return value must be checked before the output is used.
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // Replaces any earlier message, while a success leaves the old one in place: the return value,
    // not error(), tells how the latest call went.
    m_error = QStringLiteral("%1 falhou: %2")
                  .arg(QFileInfo(program).fileName(),
                       QString::fromUtf8(process.readAllStandardError()).trimmed());
    return false;
}
