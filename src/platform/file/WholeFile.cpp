#include "WholeFile.h"

#include "FileError.h"
#include "TemporaryNames.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {

namespace {
// Root may write anything: a file or folder without any write permission still counts as
// read-only, as its owner meant it.
bool readOnly(const QFileInfo& info) {
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The file a write finally reaches: links followed to their end, as the save file follows them.
QString finalPath(const QString& target) {
    const QFileInfo info(target);
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

qsizetype nameBytes(const QString& path) {
    return QFile::encodeName(QFileInfo(path).fileName()).size();
}

// Why target cannot be written, or nothing when it can. The rule for what is no regular file
// applies to what the links finally reach (a pipe, a terminal, a device behind /proc/self/fd).
QString refusal(const QString& target) {
    if (target.isEmpty())
        return QStringLiteral("Nenhum arquivo foi informado.");
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return QStringLiteral("\"%1\" não é um arquivo comum; escolha outro nome de arquivo.")
            .arg(shown(target));
    const QFileInfo file(finalPath(target));
    if (nameBytes(file.filePath()) > NAME_MAX)
        return QStringLiteral("O nome do arquivo \"%1\" é longo demais (até %2 bytes); escolha "
                              "um nome mais curto.")
            .arg(shown(target))
            .arg(NAME_MAX);
    if (file.exists() && readOnly(file))
        return QStringLiteral("O arquivo \"%1\" é somente leitura.").arg(shown(target));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("A pasta \"%1\" não existe.").arg(shown(folder.filePath()));
    if (readOnly(folder))
        return QStringLiteral("A pasta \"%1\" não permite gravar arquivos.")
            .arg(shown(folder.filePath()));
    return {};
}

// Why the save file failed: the system's cause where it left one, else Qt's kind of failure.
QString reasonOf(const QFileDevice& file, int error) {
    if (const QString reason = systemReason(error); !reason.isEmpty())
        return reason;
    switch (file.error()) {
    case QFileDevice::NoError:
        return QStringLiteral("a gravação ficou incompleta; verifique o espaço livre no disco");
    case QFileDevice::ResourceError:
        return QStringLiteral("não há espaço livre no disco");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de gravação");
    case QFileDevice::OpenError:
        return QStringLiteral("não foi possível criar o arquivo na pasta");
    case QFileDevice::RenameError:
        return QStringLiteral("não foi possível substituir o arquivo anterior");
    default:
        return QStringLiteral("o sistema recusou a gravação (erro %1)").arg(error);
    }
}

// The save file writes beside its target under the target's name plus ".XXXXXX" when it cannot
// make an unnamed file: a name that leaves no room for that is written under a name of its own.
constexpr qsizetype kSaveFileSuffix = 7;

bool unnamedFilesAvailable = true;

bool unnamedFilesIn(const QString& folder) {
    if (!unnamedFilesAvailable)
        return false;
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace

QString systemReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de gravação");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    default:
        return {};
    }
}

WholeFile::WholeFile(const QString& target) : m_target(target) {
    if (const QString reason = refusal(target); !reason.isEmpty())
        throw FileError(reason);
    const QString path = finalPath(target);
    const QString folder = QFileInfo(path).absolutePath();
    TemporaryNames::sweep(folder);
    if (nameBytes(path) + kSaveFileSuffix > NAME_MAX || !unnamedFilesIn(folder)) {
        openNamed(path);
    } else {
        m_saveFile.setFileName(target);
        errno = 0;
        if (!m_saveFile.open(QIODevice::WriteOnly))
            fail(reasonOf(m_saveFile, errno));
    }
    m_device.open(QIODevice::WriteOnly);
}

WholeFile::~WholeFile() {
    removeNamed();
}

void WholeFile::setUnnamedFilesAvailable(bool available) {
    unnamedFilesAvailable = available;
}

void WholeFile::openNamed(const QString& path) {
    m_file = &m_namedFile;
    m_namedFile.setFileName(TemporaryNames::besideOf(path));
    // Remembered before it exists, so that no signal finds it unknown.
    TemporaryNames::remember(m_namedFile.fileName());
    errno = 0;
    if (!m_namedFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const int error = errno;
        TemporaryNames::forget(m_namedFile.fileName());
        throw message(reasonOf(m_namedFile, error));
    }
    m_renameTo = path;
    // The replaced file's permissions stay, as the save file keeps them.
    struct stat earlier {};
    if (::stat(QFile::encodeName(path).constData(), &earlier) == 0)
        ::fchmod(m_namedFile.handle(), earlier.st_mode & 07777);
}

void WholeFile::checkWrites() {
    errno = 0;
    const bool whole =
        !m_device.failed() && m_file->flush() && m_file->size() == m_device.written();
    if (!whole)
        fail(reasonOf(*m_file, m_device.error() ? m_device.error() : errno));
}

void WholeFile::commit() {
    checkWrites();
    if (m_renameTo.isEmpty()) {
        errno = 0;
        if (!m_saveFile.commit())
            fail(reasonOf(m_saveFile, errno));
        return;
    }
    commitNamed();
}

void WholeFile::commitNamed() {
    errno = 0;
    if (::fsync(m_namedFile.handle()) != 0)
        fail(reasonOf(m_namedFile, errno));
    m_namedFile.close();
    const QByteArray written = QFile::encodeName(m_namedFile.fileName());
    if (::rename(written.constData(), QFile::encodeName(m_renameTo).constData()) != 0) {
        const int error = errno;
        removeNamed();
        throw message(systemReason(error).isEmpty()
                          ? QStringLiteral("não foi possível substituir o arquivo anterior")
                          : systemReason(error));
    }
    TemporaryNames::forget(m_namedFile.fileName());
    m_renameTo.clear();
}

// The named temporary file, when one is still there: nothing of a failed write stays.
void WholeFile::removeNamed() {
    if (m_renameTo.isEmpty())
        return;
    m_namedFile.close();
    ::unlink(QFile::encodeName(m_namedFile.fileName()).constData());
    TemporaryNames::forget(m_namedFile.fileName());
    m_renameTo.clear();
}

FileError WholeFile::message(const QString& reason) const {
    return FileError(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2). Nenhum arquivo foi "
                       "substituído.")
            .arg(shown(m_target), reason));
}

void WholeFile::fail(const QString& reason) {
    if (m_renameTo.isEmpty())
        m_saveFile.cancelWriting();
    removeNamed();
    throw message(reason);
}

qint64 WholeFile::CountingDevice::writeData(const char* data, qint64 length) {
    errno = 0;
    const qint64 done = m_file->write(data, length);
    m_written += std::max<qint64>(done, 0);
    if (done != length && !m_failed)
        m_error = errno;
    m_failed = m_failed || done != length;
    return done == length ? length : -1;
}

} // namespace platform::file
