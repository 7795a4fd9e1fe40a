// A disk that fills up during an export: every format says what failed and where, in
// Portuguese, and nothing of the writing libraries' own English reaches the user or the log.

#include "EngineFixture.h"
#include "platform/report/Label.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace platform::report;

namespace {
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
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// What the process writes to its standard error meanwhile.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& path) : m_path(path) {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    QByteArray finish() {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString m_path;
    int m_saved = -1;
};
} // namespace

class ExportFailureTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < 400; ++i)
            add("", "", QStringLiteral("Material %1").arg(i).toUtf8().constData(), i, 1);
        report.setPipeline(&pipeline);
        pipeline.setDataSet(query.get());
        report.detail()->setHeight(4);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(0, 0, 60, 3.2);
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    }
    void TearDown() override {
        qunsetenv("TMPDIR");
        EngineFixture::TearDown();
    }

    // The message of a run into name with the files limited to a few kilobytes, and what went
    // to the standard error meanwhile.
    std::pair<QString, QByteArray> failedExport(const char* name) {
        StandardErrorCapture errors(folder.filePath(QStringLiteral("stderr.txt")));
        QString message;
        {
            const FileSizeLimit limit(4096);
            try {
                report.printToFile(folder.filePath(QString::fromLatin1(name)));
            } catch (const ReportError& error) {
                message = error.message();
            }
        }
        return {message, errors.finish()};
    }

    Report report;
    Pipeline pipeline{&report};
    QTemporaryDir folder;
    QTemporaryDir temporary;
};

TEST_F(ExportFailureTest, AFullDiskNamesItsCauseWhateverTheFormat) {
    const struct {
        const char* name;
        QString where;
    } cases[] = {
        {"relatorio.pdf", folder.filePath(QStringLiteral("relatorio.pdf"))},
        {"relatorio.csv", folder.filePath(QStringLiteral("relatorio.csv"))},
        // The workbook is put together in the temporary folder, which is what filled up.
        {"relatorio.xlsx", QStringLiteral("pasta temporária \"%1\"").arg(temporary.path())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [message, errors] = failedExport(c.name);
        EXPECT_TRUE(message.contains(c.where)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("o arquivo passou do tamanho máximo")))
            << message.toStdString();
        for (const char* english : {"error", "Error", "file", "Zip", "ZIP"})
            EXPECT_FALSE(message.contains(QLatin1String(english))) << message.toStdString();
        EXPECT_FALSE(errors.contains("[ERROR]")) << errors.toStdString();
        EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(c.name))));
    }
}
