// The whole report on PostgreSQL through psqlODBC, against the test server on the same demo
// data: the ERP's schema, routines and roles from share/postgresql, the demo host with --odbc.

#include "OdbcHostConnection.h"
#include "PostgresServer.h"
#include "module/ModuleApplication.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/db/OdbcDriver.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kShare = QStringLiteral(KORVA_POSTGRES_SHARE);
// A password with what a statement's text must not carry raw; Oracle takes any character in a
// quoted password but the double quote, which the module refuses before sending.
const QString kRolePassword = QStringLiteral("Papel;7'senha");
const QString kLoginPassword = QStringLiteral("demo8senha");

struct HostRun {
    int code = -1;
    QString output; // the CSV written
    QString errors;
};

class PostgresReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        server = new PostgresServer;
        if (!server->odbcMissing().isEmpty())
            return;
        // The test server's demo data, generated once, then copied to PostgreSQL.
        const HostRun generated = host({QStringLiteral("--scale"), QStringLiteral("300")}, false);
        // Oracle's order (binary) and its UPPER and LOWER of accented letters.
        ready = generated.code == 0 &&
                server->psql("CREATE DATABASE korva TEMPLATE template0 LC_COLLATE 'C' "
                             "LC_CTYPE 'C.UTF-8'") &&
                psqlFile(kShare + "/korva-esquema.sql") &&
                psqlFile(kShare + "/korva-rotinas.sql") &&
                psqlFile(kShare + "/korva-papeis.sql",
                         {"-v", "usuario=DEMO", "-v", "senha=" + kLoginPassword, "-v",
                          "senha_papel=" + kRolePassword}) &&
                load();
    }
    static void TearDownTestSuite() {
        delete server;
        delete folder;
    }

    void SetUp() override {
        ASSERT_EQ(server->odbcMissing(), QString()) << server->odbcMissing().toStdString();
        ASSERT_TRUE(ready) << setupError.toStdString();
    }

    static QProcessEnvironment environment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), server->password());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder->path());
        env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), kRolePassword);
        for (const char* name : {"KORVA_DRIVER", "KORVA_DIALECT", "KORVA_SETTINGS_FILE"})
            env.remove(QString::fromLatin1(name));
        return env;
    }

    static bool finish(QProcess& process, const QString& what) {
        const bool ok = process.waitForFinished(120000) &&
                        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!ok)
            setupError = what + ": " + QString::fromUtf8(process.readAllStandardError());
        return ok;
    }

    static bool psqlFile(const QString& file, const QStringList& variables = {}) {
        QProcess psql;
        psql.setProcessEnvironment(environment());
        psql.start(QStringLiteral("psql"),
                   QStringList{"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", server->socketFolder(),
                               "-U", server->user(), "-d", "korva"} +
                       variables + QStringList{"-f", file});
        return finish(psql, file);
    }

    static bool load() {
        QProcess loader;
        loader.setProcessEnvironment(environment());
        loader.start(QStringLiteral("python3"),
                     {kShare + "/korva-carga-demo", folder->filePath("db"), "-h",
                      server->socketFolder(), "-U", server->user(), "-d", "korva"});
        return finish(loader, QStringLiteral("korva-carga-demo"));
    }

    static QString connection() {
        return server->odbcConnectionString().replace(QStringLiteral("Database=postgres"),
                                                      QStringLiteral("Database=korva")) +
               QStringLiteral(";UID=demo;PWD={%1}").arg(kLoginPassword);
    }

    static std::unique_ptr<QProcess> start(QStringList arguments, bool onPostgres,
                                           const QString& output) {
        arguments << "--db" << folder->filePath("db") << "--csv" << output;
        if (onPostgres)
            arguments << "--odbc" << connection();
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->start(QStringLiteral(KORVA_DEMO_HOST), arguments);
        return process;
    }

    static HostRun wait(QProcess& process, const QString& output) {
        HostRun run;
        if (!process.waitForFinished(120000))
            return run;
        run.code = process.exitCode();
        run.errors = QString::fromUtf8(process.readAllStandardError());
        QFile file(output);
        if (file.open(QIODevice::ReadOnly))
            run.output = QString::fromUtf8(file.readAll());
        QFile::remove(output);
        return run;
    }

    static HostRun host(const QStringList& arguments, bool onPostgres) {
        const QString output = folder->filePath(
            QStringLiteral("%1-%2.csv").arg(onPostgres ? "pg" : "sqlite").arg(++runs));
        const auto process = start(arguments, onPostgres, output);
        return wait(*process, output);
    }

    // The statements the server received while the host ran with these options, as it logged
    // them: what the driver prepared.
    static QStringList loggedStatements(const QStringList& options, HostRun& run) {
        QStringList statements;
        if (!server->psql("ALTER SYSTEM SET log_statement = 'all'") ||
            !server->psql("SELECT pg_reload_conf()"))
            return statements;
        QFile log(server->socketFolder() + "/log");
        const qint64 start = log.size();
        run = host(options, true);
        server->psql("ALTER SYSTEM RESET log_statement");
        server->psql("SELECT pg_reload_conf()");
        if (!log.open(QIODevice::ReadOnly) || !log.seek(start))
            return statements;
        const QString text = QString::fromUtf8(log.readAll());
        static const QRegularExpression logged(
            QStringLiteral("LOG:  (?:statement|execute [^:]*): ((?:.|\\n(?!\\d{4}-))*)"));
        for (auto it = logged.globalMatch(text); it.hasNext();)
            statements << it.next().captured(1);
        return statements;
    }

    static QTemporaryDir* folder;
    static PostgresServer* server;
    static bool ready;
    static QString setupError;
    static int runs;
};

QTemporaryDir* PostgresReport::folder = nullptr;
PostgresServer* PostgresReport::server = nullptr;
bool PostgresReport::ready = false;
QString PostgresReport::setupError;
int PostgresReport::runs = 0;

// Cells equal as texts, or as numbers to 12 significant digits: the test server computes in
// binary doubles (and writes a negative zero), PostgreSQL in decimals as Oracle does.
void expectSameLines(const QString& expected, const QString& actual, const std::string& what) {
    const QStringList want = expected.split('\n');
    const QStringList got = actual.split('\n');
    ASSERT_EQ(got.size(), want.size()) << what;
    ASSERT_GT(want.size(), 2) << what << ": no lines";
    for (qsizetype line = 0; line < want.size(); ++line) {
        const QStringList a = want[line].split(';');
        const QStringList b = got[line].split(';');
        ASSERT_EQ(a.size(), b.size()) << what << " line " << line;
        for (qsizetype cell = 0; cell < a.size(); ++cell) {
            if (a[cell] == b[cell])
                continue;
            bool okA = false;
            bool okB = false;
            const double x = QString(a[cell]).replace(',', '.').toDouble(&okA);
            const double y = QString(b[cell]).replace(',', '.').toDouble(&okB);
            EXPECT_TRUE(okA && okB && std::abs(x - y) <= 1e-12 * std::max(1.0, std::abs(x)))
                << what << " line " << line << ": " << want[line].toStdString() << " | "
                << got[line].toStdString();
        }
    }
}

} // namespace

TEST_F(PostgresReport, EveryLayoutGivesTheTestServersLines) {
    const QList<QStringList> optionSets = {
        {},
        {"--segundo-nivel"},
        {"--materiais"},
        {"--segundo-nivel", "--materiais"},
        {"--detalhes"},
        {"--resumo", "objeto"},
        {"--resumo", "objeto", "--segundo-nivel"},
        {"--resumo", "objeto", "--materiais"},
        {"--resumo", "objeto", "--segundo-nivel", "--materiais"},
        {"--resumo", "objeto", "--detalhes"},
        {"--ultima-compra", "--materiais"},
        {"--itens", "estoque,servicos", "--empresa", "1"},
        {"--objetos", "1,2", "--sem-filhos"},
        {"--objetos", "1"},
        {"--familia", "1", "--almoxarifado", "1"},
    };
    for (const QStringList& options : optionSets) {
        const std::string what = options.join(' ').toStdString();
        const HostRun expected = host(options, false);
        const HostRun actual = host(options, true);
        ASSERT_EQ(expected.code, 0) << what << expected.errors.toStdString();
        ASSERT_EQ(actual.code, 0) << what << actual.errors.toStdString();
        expectSameLines(expected.output, actual.output, what);
    }
}

// The default report as printed: every figure and total of the page, the print time aside.
TEST_F(PostgresReport, TheDefaultPdfReadsTheSame) {
    const auto pageText = [](bool onPostgres) {
        const QString pdf = folder->filePath(onPostgres ? "pg.pdf" : "sqlite.pdf");
        const QStringList arguments{"--db", folder->filePath("db"), "--pdf", pdf};
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(KORVA_DEMO_HOST),
                      onPostgres ? arguments + QStringList{"--odbc", connection()} : arguments);
        process.waitForFinished(120000);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
        text.waitForFinished(20000);
        return QString::fromUtf8(text.readAllStandardOutput())
            .replace(QRegularExpression(QStringLiteral("Emissão: [0-9/]+ [0-9:]+")), "Emissão:");
    };
    const QString expected = pageText(false);
    ASSERT_TRUE(expected.contains(QStringLiteral("Total"))) << expected.toStdString();
    EXPECT_EQ(pageText(true).toStdString(), expected.toStdString());
}

TEST_F(PostgresReport, ADrillDownListsTheSameMovements) {
    const QStringList options{"--abrir-linha", "1 - "};
    const HostRun expected = host(options, false);
    const HostRun actual = host(options, true);
    ASSERT_EQ(actual.code, 0) << actual.errors.toStdString();
    expectSameLines(expected.output, actual.output, "abrir-linha");
}

TEST_F(PostgresReport, ARoutinesServerErrorEndsInTheSameMessageAndListing) {
    const QStringList options{"--falha-contabil", "KORVA_MAT.CUSTO_MEDIO"};
    const HostRun expected = host(options, false);
    HostRun actual;
    const QString statements = loggedStatements(options, actual).join('\n');
    EXPECT_EQ(actual.code, expected.code);
    const auto refusal = [](const QString& errors) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("Relatório não gerado: .*")).match(errors);
        return match.captured(0).toStdString();
    };
    EXPECT_EQ(refusal(expected.errors), "Relatório não gerado: Inconsistências Contábeis");
    EXPECT_EQ(refusal(actual.errors), refusal(expected.errors)) << actual.errors.toStdString();
    // The routine's error recorded the inconsistencies, the window listed and then cleared them.
    for (const char* step : {"CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()",
                             "from korva_fis.inconsistencia_contabilizacao i",
                             "CALL korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()"})
        EXPECT_TRUE(statements.contains(QString::fromUtf8(step))) << step;
}

// A pick list's search as the lookup window writes it (the list's statement in a subquery, the
// quoted column, the pattern as a parameter) through the module's ODBC driver.
// The host's connection as the module's driver holds it, the role set through the translator.
class DriverSession {
public:
    explicit DriverSession(const QString& connection) : m_handle(connection) {
        platform::db::Database::registerDriver(
            QStringLiteral("ODBC_PG"), std::make_shared<platform::db::OdbcDriver>(QString()));
        m_database.setDatabaseName(QStringLiteral("Pesquisa"));
        m_database.setDriverName(QStringLiteral("ODBC_PG"));
        m_database.attach(m_handle.handle());
        platform::db::Query role(nullptr, QStringLiteral("Pesquisa"));
        role.setSql({QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"%1\"")
                         .arg(QString(kRolePassword).replace("\"", "\"\""))});
        role.execSQL();
    }
    ~DriverSession() { m_database.close(); }

private:
    OdbcHostConnection m_handle;
    platform::db::Database m_database;
};

TEST_F(PostgresReport, APickListSearchFindsAccentedText) {
    using platform::db::Query;
    const DriverSession session(connection());
    Query query(nullptr, QStringLiteral("Pesquisa"));
    const struct {
        const char* condition;
        const char* pattern;
        const char* first;
    } cases[] = {
        {"\"Material\" LIKE :VALOR_PESQUISA ESCAPE '\\'", "%segurança%", "Botina de segurança"},
        {"UPPER(\"Material\") LIKE :VALOR_PESQUISA ESCAPE '\\'", "AÇÚCAR%", "Açúcar cristal"},
        {"LOWER(\"Material\") LIKE :VALOR_PESQUISA ESCAPE '\\'", "%calibração%",
         "Calibração de balança"},
    };
    for (const auto& c : cases) {
        query.close();
        query.setSql({QStringLiteral("SELECT * FROM ("),
                      QStringLiteral("SELECT /*PRG#7823*/ CODIGO_MATERIAL \"Código\", NOME "
                                     "\"Material\" FROM KORVA_MAT.MATERIAL WHERE "
                                     "CODIGO_MATERIAL > 0 ORDER BY NOME"),
                      QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"),
                      QStringLiteral("WHERE ") + QString::fromUtf8(c.condition),
                      QStringLiteral("/* Clausula ORDER BY */"),
                      QStringLiteral("ORDER BY \"Material\"")});
        query.paramByName(QStringLiteral("VALOR_PESQUISA"))
            .setAsString(QString::fromUtf8(c.pattern));
        query.open();
        ASSERT_FALSE(query.eof()) << c.pattern;
        EXPECT_EQ(query.fieldByName(QStringLiteral("Material")).value().toString().toStdString(),
                  c.first);
        EXPECT_EQ(query.fieldNames(), (QStringList{"Código", "Material"}));
    }
    query.close();
}

// The error window's wording of a server message, by the ERP's routine on PostgreSQL.
TEST_F(PostgresReport, TheErrorRoutineWordsServerMessages) {
    const DriverSession session(connection());
    platform::db::Query query(nullptr, QStringLiteral("Pesquisa"));
    const struct {
        const char* message;
        const char* wording;
    } cases[] = {
        {"ERROR: ORA-20001: CTB_ONLINE - Falha na contabilização on-line;\nError while "
         "executing the query",
         "CTB_ONLINE - Falha na contabilização on-line"},
        {"ERROR: ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER';",
         "Senha do perfil de acesso ausente ou inválida. Procure o administrador do sistema."},
        {"ERROR: relation \"korva_mat.nada\" does not exist;",
         "Tabela ou visão inexistente, ou sem permissão de acesso."},
        {"ERROR: division by zero;", "Divisão por zero."},
        {"ORA-06512: em linha 3\nORA-01476: o divisor é igual a zero", "Divisão por zero."},
        {"algo que ninguém conhece", "algo que ninguém conhece"},
    };
    for (const auto& c : cases) {
        query.close();
        query.setSql(
            {QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        query.paramByName(QStringLiteral("1")).setAsString(QString::fromUtf8(c.message));
        query.open();
        EXPECT_EQ(query.fieldByName(QStringLiteral("mensagem")).asString().toStdString(), c.wording)
            << c.message;
    }
    query.close();
}

TEST_F(PostgresReport, TwoRunsAtOnceKeepTheirOwnSessionRows) {
    const QStringList first{"--objetos", "1", "--sem-filhos"};
    const QStringList second{"--objetos", "2", "--materiais"};
    const HostRun expectedFirst = host(first, false);
    const HostRun expectedSecond = host(second, false);
    const QString a = folder->filePath("a.csv");
    const QString b = folder->filePath("b.csv");
    const auto one = start(first, true, a);
    const auto two = start(second, true, b);
    const HostRun actualFirst = wait(*one, a);
    const HostRun actualSecond = wait(*two, b);
    ASSERT_EQ(actualFirst.code, 0) << actualFirst.errors.toStdString();
    ASSERT_EQ(actualSecond.code, 0) << actualSecond.errors.toStdString();
    expectSameLines(expectedFirst.output, actualFirst.output, "first");
    expectSameLines(expectedSecond.output, actualSecond.output, "second");
}

// The role is the server's to grant: a wrong password ends as on Oracle, a login without the
// role gets the server's refusal; neither message holds the password.
TEST_F(PostgresReport, TheRoleIsCheckedByTheServer) {
    ASSERT_TRUE(server->psql("CREATE ROLE outro LOGIN NOINHERIT PASSWORD 'outro9'"));
    const struct {
        const char* login;
        const char* password;
        QString rolePassword;
        const char* expected;
    } cases[] = {
        {"demo", "demo8senha", QStringLiteral("errada"),
         "ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'"},
        {"outro", "outro9", kRolePassword, "permission denied to set role \"korva_user\""},
    };
    for (const auto& c : cases) {
        QProcess process;
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), c.rolePassword);
        process.setProcessEnvironment(env);
        const QString odbc =
            connection().replace(QStringLiteral(";UID=demo;PWD={%1}").arg(kLoginPassword),
                                 QStringLiteral(";UID=%1;PWD={%2}").arg(c.login, c.password));
        process.start(QStringLiteral(KORVA_DEMO_HOST), {"--db", folder->filePath("db"), "--csv",
                                                        folder->filePath("x.csv"), "--odbc", odbc});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        EXPECT_NE(process.exitCode(), 0) << c.login;
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.expected))) << errors.toStdString();
        EXPECT_FALSE(errors.contains(c.rolePassword)) << errors.toStdString();
    }
}

// Before any DBSync the module connects by itself: the role (checked by the server), the
// session's settings and the default company, all through the translator.
TEST_F(PostgresReport, TheModulesOwnConnectionTakesTheRoleAndTheCompany) {
    const QString serverName = server->odbcConnectionString().replace(
        QStringLiteral("Database=postgres"), QStringLiteral("Database=korva"));
    qputenv("KORVA_DRIVER", "odbc");
    qputenv("KORVA_SERVER_NAME", serverName.toUtf8());
    qputenv("KORVA_USER_NAME", "demo");
    qputenv("KORVA_PASSWORD", kLoginPassword.toUtf8());
    qputenv("KORVA_ROLE_PASSWORD", kRolePassword.toUtf8());
    ModuleApplication::load();
    QString company;
    QString user;
    try {
        platform::db::Query query;
        query.setSql({QStringLiteral(
            "select KORVA.PKG_KORVA.Get_Empresa EMPRESA, user \"USER\" from dual")});
        query.open();
        company = query.fieldByName(QStringLiteral("EMPRESA")).value().toString();
        user = query.fieldByName(QStringLiteral("USER")).value().toString();
    } catch (const platform::db::DatabaseError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
    ModuleApplication::releaseShared();
    ModuleApplication::unload();
    for (const char* name : {"KORVA_DRIVER", "KORVA_SERVER_NAME", "KORVA_USER_NAME",
                             "KORVA_PASSWORD", "KORVA_ROLE_PASSWORD"})
        qunsetenv(name);
    EXPECT_EQ(company, "1");
    EXPECT_EQ(user, "DEMO");
}

TEST_F(PostgresReport, ADatabaseWithoutTheErpsRoutinesGetsAClearMessage) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(KORVA_DEMO_HOST),
                  {"--db", folder->filePath("db"), "--csv", folder->filePath("y.csv"), "--odbc",
                   server->odbcConnectionString() +
                       ";UID=" + platform::db::odbcAttributeValue(server->user()) +
                       ";PWD=" + platform::db::odbcAttributeValue(server->password())});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("não tem as tabelas e rotinas do ERP")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("korva.abre_sessao"))) << errors.toStdString();
}

// What the driver prepares, as the server logged it: every statement in PostgreSQL's form,
// none of the Oracle constructs the module writes.
TEST_F(PostgresReport, EveryStatementPassesThroughTheTranslator) {
    HostRun run;
    const QStringList statements = loggedStatements({"--segundo-nivel", "--materiais"}, run);
    ASSERT_EQ(run.code, 0) << run.errors.toStdString();
    ASSERT_GT(statements.size(), 10);
    static const QRegularExpression oracleOnly(
        QStringLiteral("\\(\\+\\)|\\bDECODE\\s*\\(|CONNECT\\s+BY|^\\s*BEGIN\\b|\\bNVL\\s*\\(|"
                       "\\bKORVA\\w*\\.PKG_\\w+\\.\\w|IDENTIFIED\\s+BY|^\\s*DELETE\\s+(?!FROM)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : statements)
        EXPECT_FALSE(oracleOnly.match(statement).hasMatch()) << statement.toStdString();
    const QString all = statements.join('\n');
    for (const char* translated : {"korva.verifica_papel", "CALL korva.pkg_korva__set_empresa",
                                   "WITH RECURSIVE", "LEFT JOIN", "pg_temp.korva_session"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(translated))) << translated;
    EXPECT_FALSE(all.contains(kRolePassword)) << "the role's password went into a statement";
}
