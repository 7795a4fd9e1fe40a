#include "WholeFile.h"

#include "FileError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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

// Why target cannot be written, or nothing when it can. Symbolic links are followed, as the
// save file writes beside the file they name.
QString refusal(const QString& target) {
    if (target.isEmpty())
        return QStringLiteral("Nenhum arquivo foi informado.");
    const QFileInfo info(target);
    const QFileInfo file(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    if (file.exists() && !file.isFile())
        return QStringLiteral("\"%1\" não é um arquivo comum; escolha outro nome de arquivo.")
            .arg(shown(target));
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

// The system's reason, in Portuguese where Qt tells what it was.
QString reasonOf(const QFileDevice& file) {
    switch (file.error()) {
    case QFileDevice::NoError:
        return QStringLiteral("a gravação ficou incompleta; verifique o espaço livre no disco");
    case QFileDevice::ResourceError:
        return QStringLiteral("não há espaço livre no disco");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de gravação");
    default:
        return file.errorString();
    }
}
} // namespace

WholeFile::WholeFile(const QString& target) : m_target(target), m_file(target) {
    if (const QString reason = refusal(target); !reason.isEmpty())
        throw FileError(reason);
    if (!m_file.open(QIODevice::WriteOnly))
        fail(reasonOf(m_file));
    m_device.open(QIODevice::WriteOnly);
}

void WholeFile::commit() {
    const bool whole = !m_device.failed() && m_file.flush() && m_file.size() == m_device.written();
    if (!whole)
        fail(reasonOf(m_file));
    if (!m_file.commit())
        fail(reasonOf(m_file));
}

void WholeFile::fail(const QString& reason) {
    m_file.cancelWriting();
    throw FileError(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2). Nenhum arquivo foi "
                       "substituído.")
            .arg(shown(m_target), reason));
}

qint64 WholeFile::CountingDevice::writeData(const char* data, qint64 length) {
    const qint64 done = m_file.write(data, length);
    m_written += std::max<qint64>(done, 0);
    m_failed = m_failed || done != length;
    return done == length ? length : -1;
}

} // namespace platform::file
