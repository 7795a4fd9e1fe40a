/*
 * Tests the SQL console at two levels. SqlConsoleTest calls SqlConsole::run in this process with
 * text streams over strings, which lets it compare output and messages exactly. SqlConsoleProgram
 * starts the built program, for what only a real process shows: exit status, separate output
 * channels and the reaction to a signal. In both, the data lives in a temporary folder passed with
 * --db, and each run opens the server there anew.
 */
#include "server/korva-sql/SqlConsole.h"

#include "QStringPrinter.h"
#include "server/TestServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

using server::SqlConsole;

namespace {

class SqlConsoleTest : public ::testing::Test {
protected:
    // Fills the folder and closes it again, because the console opens its own connection from the
    // path.
    void SetUp() override {
        sqlite3* db = server::TestServer::open(folder.path(), "demo");
        // The values are chosen for the output: a NULL city, a name with a tab in it (char(9)), a
        // date with a time part, and amounts with decimals.
        sqlite3_exec(db,
                     "INSERT INTO KORVA_FIS.EMPRESA(CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE) VALUES "
                     "(1, 'Alfa Ltda', NULL), (2, 'Beta' || char(9) || 'SA', 'Recife');"
                     "INSERT INTO KORVA_MAT.NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, "
                     "DATA_ENTRADA, CODIGO_EMPRESA) VALUES (1, 77, 45292.75, 1);"
                     "INSERT INTO KORVA_MAT.ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, "
                     "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO) "
                     "VALUES (1, 5, 1, 2.5, 1234.125)",
                     nullptr, nullptr, nullptr);
        server::TestServer::close(db);
    }

    int run(QStringList arguments, const QString& input = QString()) {
        // Prepended in reverse, so the final order is --db, the folder, then the caller's
        // arguments.
        arguments.prepend(folder.path());
        arguments.prepend("--db");
        // QTextStream needs a string it may change, and the parameter is const.
        QString inputCopy = input;
        QTextStream in(&inputCopy);
        // The streams append to the members, so a test that runs the console twice clears output
        // in between when it compares the whole text.
        QTextStream out(&output);
        QTextStream err(&error);
        return SqlConsole::run(arguments, in, out, err);
    }

    QTemporaryDir folder;
    QString output;
    QString error;
};

} // namespace

TEST_F(SqlConsoleTest, PrintsRowsAsTabSeparatedTextWithAHeader) {
    EXPECT_EQ(run({"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE FROM KORVA_FIS.EMPRESA "
                   "ORDER BY CODIGO_EMPRESA"}),
              0);
    // NULL prints as an empty field, and the tab inside the second name as a backslash and a t, so
    // each line keeps its three columns.
    EXPECT_EQ(output, "CODIGO_EMPRESA\tRAZAO_SOCIAL\tCIDADE\n"
                      "1\tAlfa Ltda\t\n"
                      "2\tBeta\\tSA\tRecife\n");
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(SqlConsoleTest, DatesAndNumbersPrintInMachineFormats) {
    EXPECT_EQ(run({"SELECT N.DATA_ENTRADA, I.QUANTIDADE, I.VALOR_UNITARIO "
                   "FROM KORVA_MAT.NOTA_ENTRADA N, KORVA_MAT.ITEM_ENTRADA I "
                   "WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"}),
              0);
    // 45292 is the day number of 01/01/2024 and 0.75 of a day is 18:00. Numbers use a decimal
    // point and no thousands mark, whatever the Portuguese conventions for input.
    EXPECT_EQ(output, "DATA_ENTRADA\tQUANTIDADE\tVALOR_UNITARIO\n"
                      "01/01/2024 18:00:00\t2.5\t1234.125\n");
    output.clear();
    // In binary floating point these give 0.30000000000000004 and 1.2100000000000002; the console
    // must not print such tails.
    EXPECT_EQ(run({"SELECT 0.1 + 0.2 SOMA, 1.1 * 1.1 PRODUTO FROM DUAL"}), 0);
    EXPECT_EQ(output, "SOMA\tPRODUTO\n0.3\t1.21\n");
}

TEST_F(SqlConsoleTest, ParametersBindByNameInAnyCase) {
    // Row 2 matches by company, row 1 only if :Dia equals 45292, so the text 01/01/2024 must have
    // been bound as a date. Both names differ in case from the command line or the statement.
    EXPECT_EQ(run({"--param", "empresa=2", "--param", "DIA=01/01/2024",
                   "SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA "
                   "OR (CODIGO_EMPRESA = 1 AND :Dia = 45292) ORDER BY CODIGO_EMPRESA"}),
              0);
    EXPECT_EQ(output, "RAZAO_SOCIAL\nAlfa Ltda\nBeta\\tSA\n");

    output.clear();
    // A parameter without a value is an error that names it, not a silent NULL.
    EXPECT_EQ(run({"SELECT 1 FROM DUAL WHERE 1 = :FALTANTE"}), 1);
    EXPECT_TRUE(error.contains("FALTANTE")) << error.toStdString();
}

TEST_F(SqlConsoleTest, ReadsStatementsSeparatedBySlashLinesFromInput) {
    // With no statement among the arguments, the console reads its input. A line with only a slash
    // ends a statement, and the last one runs without it.
    EXPECT_EQ(run({"--user", "ana"}, "INSERT INTO KORVA.USUARIO_EMPRESA\n"
                                     "VALUES ('ANA', 2)\n"
                                     "/\n"
                                     "SELECT USERNAME, CODIGO_EMPRESA FROM KORVA.USUARIO_EMPRESA\n"
                                     "/\n"
                                     "SELECT COUNT(*) TOTAL FROM KORVA_FIS.EMPRESA\n"),
              0);
    // The INSERT prints nothing, and an empty line separates the two results.
    EXPECT_EQ(output, "USERNAME\tCODIGO_EMPRESA\nANA\t2\n\nTOTAL\n2\n");
}

TEST_F(SqlConsoleTest, AFailingStatementStopsWithItsMessage) {
    EXPECT_EQ(run({}, "SELECT 1 UM FROM DUAL\n/\nSELECT * FROM KORVA_MAT.NAO_EXISTE\n/\n"
                      "SELECT 2 DOIS FROM DUAL\n"),
              1);
    // The first result has been printed and stays. The third statement never runs, or DOIS would
    // appear here.
    EXPECT_EQ(output, "UM\n1\n");
    EXPECT_TRUE(error.contains("NAO_EXISTE")) << error.toStdString();
}

TEST_F(SqlConsoleTest, WrongUsageExplainsItself) {
    QString in;
    QTextStream input(&in);
    QTextStream out(&output);
    QTextStream err(&error);
    // Calls the console directly, because the helper would add the --db that has to be absent.
    EXPECT_EQ(SqlConsole::run({"SELECT 1 FROM DUAL"}, input, out, err), 1);
    EXPECT_TRUE(error.contains("--db"));
    // The argument has no equals sign, so it cannot be split into name and value; the message
    // repeats it.
    EXPECT_EQ(run({"--param", "SEMIGUAL", "SELECT 1 FROM DUAL"}), 1);
    EXPECT_TRUE(error.contains("SEMIGUAL"));
}

TEST(SqlConsoleProgram, ExitsWithOneAndTheMessageOnStandardError) {
    QTemporaryDir folder;
    QProcess program;
    program.start(KORVA_SQL_PATH, {"--db", folder.path(), "SELEC 1 FROM DUAL"});
    // The exit code means something only once the process has ended, hence the ASSERT.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    EXPECT_FALSE(program.readAllStandardError().isEmpty());

    // The same folder serves again after the failed statement, which shows that the error left it
    // usable.
    program.start(KORVA_SQL_PATH, {"--db", folder.path(), "SELECT 'x' AS X FROM DUAL"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), "X\nx\n");
}

// A number NUMBER cannot hold is refused as Oracle refuses it; one it holds binds as typed.
TEST_F(SqlConsoleTest, ANumberBeyondNumbersRangeIsRefusedNotGuessed) {
    // 400 nines lie far beyond the largest double, about 1.8e308, so a plain conversion would give
    // infinity.
    const QString huge = QString(400, '9');
    const struct {
        QString value;
        // Null marks a value that must be refused. The power of ten with 126 zeros is one, as
        // Oracle's NUMBER ends just below it. The accepted values come back at double precision:
        // twenty nines print as 1 followed by twenty zeros.
        const char* printed;
    } cases[] = {
        {huge, nullptr},
        {"-" + huge, nullptr},
        {huge + ".5", nullptr},
        {"1" + QString(126, '0'), nullptr},
        {"99999999999999999999", "100000000000000000000"},
        {"-12345678901234567890.25", "-12345678901234567000"},
    };
    for (const auto& c : cases) {
        // Shortened so that the 400-digit values do not flood the failure report.
        SCOPED_TRACE(c.value.left(30).toStdString());
        output.clear();
        error.clear();
        const int code = run({"--param", "N=" + c.value, "SELECT :N N FROM DUAL"});
        if (c.printed) {
            EXPECT_EQ(code, 0) << error.toStdString();
            EXPECT_EQ(output, QStringLiteral("N\n%1\n").arg(c.printed));
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(output.isEmpty()) << output.toStdString();
            EXPECT_TRUE(error.startsWith("ORA-01426: ")) << error.toStdString();
            // The message also names the parameter, so a user with several knows which one to
            // correct.
            EXPECT_TRUE(error.contains(" N")) << error.toStdString();
        }
    }
}

// Ctrl+C cancels the statement that never ends with Oracle's message; the program ends by
// itself and leaves its server ready for the next one.
TEST(SqlConsoleProgram, CtrlCCancelsAStatementThatNeverEnds) {
    QTemporaryDir folder;
    QProcess program;
    // The recursive part has no end condition, so the count can never finish by itself.
    program.start(KORVA_SQL_PATH,
                  {"--db", folder.path(),
                   "WITH N (X) AS (SELECT 1 FROM DUAL UNION ALL SELECT X + 1 FROM N) "
                   "SELECT COUNT(*) FROM N"});
    ASSERT_TRUE(program.waitForStarted());
    // Still running after 1.5 seconds means that the statement is under way when the signal
    // arrives. If the program ended early, its error text is shown.
    EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
    // kill with process id 0 would signal the whole process group, this test included, so the id
    // is checked first.
    ASSERT_GT(program.processId(), 0);
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(program.waitForFinished(10000));
    // A process killed by the signal would report CrashExit. NormalExit shows that the program
    // caught it and ended by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().startsWith("ORA-01013: "));

    // Opens the same folder again to prove that the cancelled run left no lock or damage behind.
    program.start(KORVA_SQL_PATH, {"--db", folder.path(), "SELECT 'x' AS X FROM DUAL"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), "X\nx\n");
}
