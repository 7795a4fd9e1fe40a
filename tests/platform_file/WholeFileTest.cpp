#include "platform/file/WholeFile.h"

#include "platform/file/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
