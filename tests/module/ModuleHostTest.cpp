// The module in a host's process, as hostile as hosts come: settings files of every kind beside
// the host executable, an application destroyed before the unload, a library never unloaded.
// Each case runs the probe host in its own process, copied into a folder of its own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct Outcome {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString log;
};

class ModuleHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        probe = folder.filePath("host-probe");
        ASSERT_TRUE(QFile::copy(KORVA_HOST_PROBE, probe));
    }

    QString beside(const char* name) const { return folder.filePath(name); }

    void write(const char* name, const QByteArray& bytes) const {
        QFile file(beside(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    Outcome run(const char* scenario) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("KORVA_SETTINGS_FILE");
        // The module's own test-server connection, when a scenario lets it open one.
        environment.insert("KORVA_USER_NAME", "DEMO");
        environment.insert("KORVA_ROLE_PASSWORD", "PAPEL2024");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(probe, {KORVA_MODULE_PATH, scenario});
        Outcome outcome;
        outcome.finished = process.waitForFinished(60000);
        if (!outcome.finished)
            process.kill();
        process.waitForFinished();
        outcome.status = process.exitStatus();
        outcome.code = process.exitCode();
        outcome.log = QString::fromUtf8(process.readAll());
        return outcome;
    }

    static void expectClean(const Outcome& outcome) {
        ASSERT_TRUE(outcome.finished) << "the host hangs";
        EXPECT_EQ(outcome.status, QProcess::NormalExit) << outcome.log.toStdString();
        EXPECT_EQ(outcome.code, 0) << outcome.log.toStdString();
    }

    QTemporaryDir folder;
    QString probe;
};

const QByteArray kGuideTranslation = "[Languages]\n0=English\n1=Português (Brasil)\n\n[1]\n"
                                     "GridNoData=<Nenhum registro>\n";

} // namespace

TEST_F(ModuleHost, LoadsBesideAnyTranslationFile) {
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 131 + 7) % 256));
    const std::pair<const char*, QByteArray> files[] = {
        {"the host guide's example", kGuideTranslation},
        {"garbage", "[[[\n=\n]x[\nsem igual\n[Languages\n"},
        {"binary", binary},
        {"empty", ""}};
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        write("traducaodevexpress.ini", bytes);
        const Outcome outcome = run("sem-aplicacao");
        expectClean(outcome);
        const bool good = bytes == kGuideTranslation || bytes.isEmpty();
        EXPECT_EQ(outcome.log.contains("Arquivo de tradução ignorado"), !good)
            << outcome.log.toStdString();
    }
}

TEST_F(ModuleHost, SettingsFilesThatAreNotSaneFilesAreIgnored) {
    for (const char* name : {"traducaodevexpress.ini", "korva-modulo.ini"})
        ASSERT_EQ(mkfifo(beside(name).toLocal8Bit().constData(), 0600), 0);
    Outcome outcome = run("sem-aplicacao");
    expectClean(outcome);
    EXPECT_TRUE(outcome.log.contains("não é um arquivo comum")) << outcome.log.toStdString();

    for (const char* name : {"traducaodevexpress.ini", "korva-modulo.ini"}) {
        QFile::remove(beside(name));
        QFile huge(beside(name));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(300LL * 1024 * 1024)); // sparse: no disk taken
    }
    outcome = run("sem-aplicacao");
    expectClean(outcome);
    for (const char* name :
         {"traducaodevexpress.ini tem mais de 4 MB", "korva-modulo.ini tem mais de 4 MB"})
        EXPECT_TRUE(outcome.log.contains(name)) << outcome.log.toStdString();
}

TEST_F(ModuleHost, UnloadsWhateverBecameOfTheApplication) {
    write("traducaodevexpress.ini", kGuideTranslation);
    for (const char* scenario : {"sem-aplicacao", "aplicacao-destruida", "sem-descarregar"}) {
        SCOPED_TRACE(scenario);
        expectClean(run(scenario));
    }
}

// Each order the host guide allows, with a test-server connection open when the process ends:
// no destructor of the module or of the test server may run after the other's state is gone.
TEST_F(ModuleHost, EndsInOrderWhateverTheHostLeavesOpen) {
    for (const char* scenario :
         {"ordem-do-guia", "sem-finalizar", "qt-sem-finalizar", "servidor-aberto"}) {
        SCOPED_TRACE(scenario);
        expectClean(run(scenario));
    }
}

TEST_F(ModuleHost, CallsFromAnotherThreadAreRefusedWithAMessage) {
    const Outcome outcome = run("outra-thread");
    expectClean(outcome);
    for (const char* exported : {"DBSync", "Ex_F_RConsumoObjetoCusto"})
        EXPECT_TRUE(outcome.log.contains(
            QStringLiteral("%1 foi chamada de uma thread").arg(QLatin1String(exported))))
            << outcome.log.toStdString();
}
