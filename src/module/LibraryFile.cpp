#include "LibraryFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("um pipe nomeado");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("um dispositivo");
    if (S_ISDIR(mode))
        return QStringLiteral("uma pasta");
    if (S_ISSOCK(mode))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

QString permissions(mode_t mode) {
    return QString::number(mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
}

QString ownershipRefusal(const struct stat& info) {
    if (info.st_uid != 0 && info.st_uid != geteuid())
        return QStringLiteral("o arquivo pertence ao usuário %1, que não é o root nem o usuário "
                              "deste programa.")
            .arg(info.st_uid);
    if (info.st_mode & S_IWOTH)
        return QStringLiteral("qualquer usuário pode alterar o arquivo (permissões %1).")
            .arg(permissions(info.st_mode));
    return {};
}

QString folderRefusal(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("não foi possível examinar a pasta \"%1\".").arg(folder);
    if (info.st_mode & S_IWOTH)
        return QStringLiteral("qualquer usuário pode gravar na pasta \"%1\" (permissões %2), e "
                              "trocar o arquivo por outro.")
            .arg(folder, permissions(info.st_mode));
    return {};
}

bool readAt(int fd, void* into, size_t size, off_t offset) {
    return ::pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

bool covers(off_t fileSize, std::uint64_t offset, std::uint64_t length) {
    const auto size = static_cast<std::uint64_t>(fileSize);
    return offset <= size && length <= size - offset;
}

QString elfRefusal(int fd, off_t size) {
    ElfW(Ehdr) header{};
    if (!readAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("o arquivo não é uma biblioteca (não é um arquivo ELF).");
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr)))
        return QStringLiteral("o arquivo não é uma biblioteca compartilhada deste computador.");
    const QString truncated =
        QStringLiteral("o arquivo está incompleto (%1 bytes): foi truncado ou corrompido.")
            .arg(size);
    if (!covers(size, header.e_phoff, std::uint64_t(header.e_phnum) * header.e_phentsize) ||
        !covers(size, header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize))
        return truncated;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!readAt(fd, &segment, sizeof segment, off_t(header.e_phoff + i * sizeof segment)))
            return truncated;
        if (segment.p_type == PT_LOAD && !covers(size, segment.p_offset, segment.p_filesz))
            return truncated;
    }
    return {};
}

} // namespace

QString LibraryFile::refusal(const QString& path) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0)
        return QStringLiteral("não foi possível abrir o arquivo (%1).")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        return QStringLiteral("não foi possível examinar o arquivo.");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("não é um arquivo comum, e sim %1.").arg(kindOf(info.st_mode));
    QString why = ownershipRefusal(info);
    if (why.isEmpty())
        why = folderRefusal(QFileInfo(path).absolutePath());
    if (why.isEmpty())
        why = elfRefusal(file.fd(), info.st_size);
    return why;
}
