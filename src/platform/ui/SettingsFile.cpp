#include "SettingsFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {

namespace {
void tell(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
}

bool usableStat(const QString& path, const struct stat& info, QString* reason) {
    if (!S_ISREG(info.st_mode)) {
        tell(reason, QStringLiteral("%1 não é um arquivo comum.").arg(path));
        return false;
    }
    if (info.st_size > SettingsFile::kMaxSize) {
        tell(reason, QStringLiteral("%1 tem mais de %2 MB.")
                         .arg(path)
                         .arg(SettingsFile::kMaxSize / (1024 * 1024)));
        return false;
    }
    return true;
}

QString cannotRead(const QString& path, int error) {
    return error == EACCES || error == EPERM
               ? QStringLiteral("Não foi possível ler %1: sem permissão de leitura.").arg(path)
               : QStringLiteral("Não foi possível ler %1.").arg(path);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};
} // namespace

// Opened, not only looked at: a file the process may not read is as unusable as a missing one.
bool SettingsFile::usable(const QString& path, QString* reason) {
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        tell(reason, cannotRead(path, errno));
        return false;
    }
    return usableStat(path, info, reason);
}

std::optional<QByteArray> SettingsFile::read(const QString& path, QString* reason) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        tell(reason, cannotRead(path, errno));
        return std::nullopt;
    }
    if (!usableStat(path, info, reason))
        return std::nullopt;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        tell(reason, QStringLiteral("Não foi possível ler %1.").arg(path));
        return std::nullopt;
    }
    QByteArray bytes = file.read(kMaxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        tell(reason, QStringLiteral("Não foi possível ler %1.").arg(path));
        return std::nullopt;
    }
    if (bytes.size() > kMaxSize) {
        tell(reason, QStringLiteral("%1 cresceu durante a leitura.").arg(path));
        return std::nullopt;
    }
    return bytes;
}

} // namespace platform::ui
