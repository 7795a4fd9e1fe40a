#include "LibraryStderr.h"

#include <QList>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform::report {

namespace {
bool libraryLine(const QByteArray& line) {
    return line.startsWith("[ERROR]") || line.startsWith("[WARNING]");
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return;
        done += written;
    }
}
} // namespace

LibraryStderr::LibraryStderr() {
    std::fflush(stderr);
    m_buffer = ::memfd_create("korva-stderr", MFD_CLOEXEC);
    m_saved = m_buffer >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
    if (m_saved < 0 || ::dup2(m_buffer, STDERR_FILENO) < 0) {
        if (m_saved >= 0)
            ::close(m_saved);
        if (m_buffer >= 0)
            ::close(m_buffer);
        m_saved = m_buffer = -1;
    }
}

LibraryStderr::~LibraryStderr() {
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    QByteArray captured;
    char chunk[4096];
    ::lseek(m_buffer, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(m_buffer, chunk, sizeof chunk)) > 0;)
        captured.append(chunk, got);
    ::close(m_buffer);
    QByteArray kept;
    for (const QByteArray& line : captured.split('\n'))
        if (!line.isEmpty() && !libraryLine(line))
            kept += line + '\n';
    writeAll(STDERR_FILENO, kept);
}

} // namespace platform::report
