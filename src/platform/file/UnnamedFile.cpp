#include "UnnamedFile.h"

#include <QDir>
#include <fcntl.h>
#include <unistd.h>

namespace platform::file {

namespace {
int unnamedDescriptor() {
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // A file system without unnamed files: the name goes as soon as the file exists.
    QByteArray name = folder + "/korva-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.constData());
    return named;
}
} // namespace

UnnamedFile::UnnamedFile() {
    const int fd = unnamedDescriptor();
    if (fd >= 0 && !open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
        ::close(fd);
}

QString UnnamedFile::processPath() const {
    return QStringLiteral("/proc/self/fd/%1").arg(handle());
}

} // namespace platform::file
