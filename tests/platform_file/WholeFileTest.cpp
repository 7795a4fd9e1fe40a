#include "platform/file/WholeFile.h"

#include "platform/file/FileError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::file::FileError;
using platform::file::WholeFile;

namespace {
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString errorOf(const QString& target, const QByteArray& bytes) {
    try {
        WholeFile file(target);
        file.device().write(bytes);
        file.commit();
    } catch (const FileError& error) {
        return error.message();
    }
    return {};
}

// Writes past limit bytes fail as on a full disk (EFBIG instead of ENOSPC), without root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit reduced{limit, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};
} // namespace

class WholeFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QStringList entries() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::System);
    }

    QTemporaryDir folder;
};

TEST_F(WholeFileTest, TheTargetKeepsItsContentUntilTheCommit) {
    const QString target = path("relatorio.pdf");
    put(target, "anterior");
    {
        WholeFile file(target);
        file.device().write("novo conteúdo");
        EXPECT_EQ(contents(target), "anterior");
        file.commit();
    }
    EXPECT_EQ(contents(target), "novo conteúdo");
    EXPECT_EQ(entries(), QStringList{"relatorio.pdf"});
}

TEST_F(WholeFileTest, AWriterThatStopsHalfwayLeavesTheEarlierFileByteForByte) {
    const QString target = path("relatorio.pdf");
    const QByteArray earlier(70000, 'x');
    put(target, earlier);
    try {
        WholeFile file(target);
        file.device().write(QByteArray(50000, 'y'));
        throw std::runtime_error("interrompido");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(contents(target), earlier);
    EXPECT_EQ(entries(), QStringList{"relatorio.pdf"});
}

TEST_F(WholeFileTest, AFailedWriteIsAnErrorAndTheEarlierFileSurvives) {
    const QString target = path("relatorio.pdf");
    put(target, "anterior");
    QString message;
    {
        const FileSizeLimit limit(64 * 1024);
        message = errorOf(target, QByteArray(1024 * 1024, 'z'));
    }
    EXPECT_TRUE(message.startsWith("Não foi possível gravar o arquivo \"" + target + "\""))
        << message.toStdString();
    EXPECT_EQ(contents(target), "anterior");
    EXPECT_EQ(entries(), QStringList{"relatorio.pdf"});
}

TEST_F(WholeFileTest, TargetsThatCannotBeReplacedAreRefusedAndLeftAsTheyWere) {
    struct Caso {
        const char* name;
        std::function<QString()> make; // empty when the case cannot be set up here
        const char* message;
    };
    const QString fifo = path("fila");
    const QString device = path("full");
    const QString readOnlyFile = path("somente-leitura.pdf");
    const QString readOnlyFolder = path("protegida");
    int pipeEnds[2] = {-1, -1};
    const Caso casos[] = {
        {"pasta", [&] { return QDir(folder.path()).mkdir("pasta") ? path("pasta") : QString(); },
         "não é um arquivo comum"},
        {"fila", [&] { return mkfifo(QFile::encodeName(fifo), 0600) == 0 ? fifo : QString(); },
         "não é um arquivo comum"},
        // A private copy of the always-full device; never the system's /dev/full.
        {"dispositivo cheio",
         [&] {
             return geteuid() == 0 &&
                            mknod(QFile::encodeName(device), S_IFCHR | 0666, makedev(1, 7)) == 0
                        ? device
                        : QString();
         },
         "não é um arquivo comum"},
        {"arquivo somente leitura",
         [&] {
             put(readOnlyFile, "anterior");
             QFile::setPermissions(readOnlyFile, QFile::ReadOwner | QFile::ReadGroup);
             return readOnlyFile;
         },
         "é somente leitura"},
        {"pasta somente leitura",
         [&] {
             QDir(folder.path()).mkdir("protegida");
             QFile::setPermissions(readOnlyFolder, QFile::ReadOwner | QFile::ExeOwner);
             return QDir(readOnlyFolder).filePath("relatorio.pdf");
         },
         "não permite gravar arquivos"},
        {"pasta inexistente", [&] { return path("nao/existe/relatorio.pdf"); }, "não existe"},
        // Links are judged by what they finally reach, also through /proc/self/fd.
        {"link para uma fila",
         [&] { return QFile::link(fifo, path("link-fila")) ? path("link-fila") : QString(); },
         "não é um arquivo comum"},
        {"link para um link para uma pasta",
         [&] {
             return QFile::link(path("pasta"), path("link-pasta")) &&
                            QFile::link(path("link-pasta"), path("link-link"))
                        ? path("link-link")
                        : QString();
         },
         "não é um arquivo comum"},
        {"link para a ponta de um pipe",
         [&] {
             return pipe(pipeEnds) == 0 &&
                            QFile::link(QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[1]),
                                        path("link-pipe"))
                        ? path("link-pipe")
                        : QString();
         },
         "não é um arquivo comum"},
        {"nome longo demais", [&] { return folder.path() + '/' + QString(256, 'n'); },
         "é longo demais"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.name);
        const QString target = caso.make();
        if (target.isEmpty())
            continue;
        struct stat before {};
        ::stat(QFile::encodeName(target), &before);
        EXPECT_TRUE(errorOf(target, "novo").contains(QString::fromUtf8(caso.message)));
        struct stat after {};
        ::stat(QFile::encodeName(target), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    for (const int end : pipeEnds)
        if (end >= 0)
            ::close(end);
    EXPECT_EQ(contents(readOnlyFile), "anterior");
    EXPECT_TRUE(QDir(readOnlyFolder).isEmpty());
    QFile::setPermissions(readOnlyFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The save file's temporary name adds 7 bytes to the target's: a name near the system's limit
// (255 bytes) is still replaced whole, and only the target is left.
TEST_F(WholeFileTest, ANameNearTheLimitIsReplacedWhole) {
    for (const int length : {240, 248, 249, 250, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('r')) + QStringLiteral(".pdf");
        const QString target = folder.filePath(name);
        put(target, "anterior");
        EXPECT_EQ(errorOf(target, "novo"), QString());
        EXPECT_EQ(contents(target), "novo");
        EXPECT_EQ(entries(), QStringList{name});
        QFile::remove(target);
    }
}

// Every failure names its cause in Portuguese, never the system's English words.
TEST_F(WholeFileTest, FailuresNameTheirCauseInPortuguese) {
    const QString target = path("relatorio.pdf");
    put(target, "anterior");
    QString message;
    {
        const FileSizeLimit limit(64 * 1024);
        message = errorOf(target, QByteArray(1024 * 1024, 'z'));
    }
    EXPECT_TRUE(message.contains("(o arquivo passou do tamanho máximo permitido)"))
        << message.toStdString();
    EXPECT_EQ(contents(target), "anterior");
}

// As on a FUSE mount, where no unnamed file can be made: the temporary file beside the target has
// a name, and nothing of it may stay, whatever becomes of the write.
class NamedTemporaryFileTest : public WholeFileTest {
protected:
    void SetUp() override { WholeFile::setUnnamedFilesAvailable(false); }
    void TearDown() override { WholeFile::setUnnamedFilesAvailable(true); }

    QStringList everything() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static pid_t deadProcess() {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(NamedTemporaryFileTest, NothingButTheTargetStaysWhateverBecomesOfTheWrite) {
    const std::pair<const char*, std::function<void(WholeFile&)>> endings[] = {
        {"committed", [](WholeFile& file) { file.commit(); }},
        {"abandoned", [](WholeFile&) {}},
        {"failed",
         [](WholeFile& file) {
             const FileSizeLimit limit(64 * 1024);
             file.device().write(QByteArray(1024 * 1024, 'z'));
             EXPECT_THROW(file.commit(), FileError);
         }},
    };
    for (const int length : {12, 250}) {
        const QString name = QString(length - 4, QLatin1Char('r')) + QStringLiteral(".csv");
        const QString target = folder.filePath(name);
        for (const auto& [what, end] : endings) {
            SCOPED_TRACE(std::to_string(length) + " " + what);
            put(target, "anterior");
            {
                WholeFile file(target);
                file.device().write("novo");
                const QStringList writing = everything();
                ASSERT_EQ(writing.size(), 2) << writing.join(' ').toStdString();
                EXPECT_TRUE(
                    writing
                        .filter(QRegularExpression(
                            QStringLiteral("^\\.korva-%1-[0-9a-f]{16}\\.tmp$").arg(getpid())))
                        .size() == 1)
                    << writing.join(' ').toStdString();
                end(file);
            }
            EXPECT_EQ(everything(), QStringList{name});
            EXPECT_EQ(contents(target),
                      QByteArray(std::string(what) == "committed" ? "novo" : "anterior"));
        }
        QFile::remove(target);
    }
}

// The target became a folder while the file was written: the rename fails, and the long name's
// temporary file goes with it, unnamed files or not.
TEST_F(NamedTemporaryFileTest, AFailedRenameOfALongNameLeavesNothing) {
    for (const bool unnamed : {false, true}) {
        SCOPED_TRACE(unnamed);
        WholeFile::setUnnamedFilesAvailable(unnamed);
        const QString name = QString(246, QLatin1Char('l')) + QStringLiteral(".xlsx");
        const QString target = folder.filePath(name);
        WholeFile file(target);
        file.device().write("novo");
        ASSERT_TRUE(QDir(folder.path()).mkpath(name + QStringLiteral("/dentro")));
        EXPECT_THROW(file.commit(), FileError);
        EXPECT_EQ(everything(), QStringList{name});
        QDir(target).removeRecursively();
    }
}

TEST_F(NamedTemporaryFileTest, ASignalThatEndsTheProcessRemovesTheTemporaryFile) {
    const QString target = path("relatorio.csv");
    put(target, "anterior");
    const pid_t child = fork();
    if (child == 0) {
        WholeFile file(target);
        file.device().write("metade");
        raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(everything(), QStringList{"relatorio.csv"});
    EXPECT_EQ(contents(target), "anterior");
}

// What SIGKILL left goes at the next write into the folder; a live writer's file, and anything
// not named as this module names them, stays.
TEST_F(NamedTemporaryFileTest, LeftoversOfKilledRunsAreSweptByTheNextWrite) {
    const QString killed = QStringLiteral(".korva-%1-0123456789abcdef.tmp").arg(deadProcess());
    const QStringList kept = {QStringLiteral(".korva-%1-0123456789abcdef.tmp").arg(getppid()),
                              QStringLiteral(".korva-0123456789abcdef.tmp"),
                              QStringLiteral("relatorio.csv.a1B2c3"),
                              QStringLiteral("x.korva.tmp")};
    QStringList left = kept;
    left << killed;
    for (const QString& name : left)
        put(folder.filePath(name), "resto");
    EXPECT_EQ(errorOf(path("relatorio.csv"), "novo"), QString());
    QStringList expected = kept;
    expected << QStringLiteral("relatorio.csv");
    expected.sort();
    EXPECT_EQ(everything(), expected);
}
