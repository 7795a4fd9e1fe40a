#include "ServerFolder.h"

#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace server {

namespace {
// A file that holds data: SQLite writes the header of a new file before anything else, and in
// WAL mode committed pages may wait in the -wal file.
bool holdsData(const QString& file) {
    return QFileInfo(file).size() > 0 || QFileInfo(file + QStringLiteral("-wal")).size() > 0;
}

// Whether the file's header names UTF-16 as its text encoding (bytes 56 to 59, big-endian:
// 1 UTF-8, 2 UTF-16le, 3 UTF-16be). The functions of the dialect read texts as UTF-8 bytes.
bool holdsUtf16(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(60);
    if (header.size() < 60 || !header.startsWith("SQLite format 3"))
        return false;
    const auto encoding = static_cast<unsigned char>(header[59]);
    return header[56] == 0 && header[57] == 0 && header[58] == 0 &&
           (encoding == 2 || encoding == 3);
}
} // namespace

const QStringList& ServerFolder::schemas() {
    static const QStringList names{QStringLiteral("KORVA"),     QStringLiteral("KORVA_MAT"),
                                   QStringLiteral("KORVA_VEN"), QStringLiteral("KORVA_GER"),
                                   QStringLiteral("KORVA_RH"),  QStringLiteral("KORVA_FIS")};
    return names;
}

QString ServerFolder::fileOf(const QString& schema) const {
    if (m_folder.isEmpty())
        return QStringLiteral(":memory:");
    return QDir(m_folder).filePath(schema.toLower() + QStringLiteral(".db"));
}

void ServerFolder::prepare() const {
    if (m_folder.isEmpty())
        return;
    if (!QDir().mkpath(m_folder))
        throw platform::db::DatabaseError(
            QStringLiteral("Não foi possível criar a pasta %1.").arg(m_folder));
    const QStringList all = QStringList{QStringLiteral("main")} + schemas();
    const bool anyData = std::any_of(all.begin(), all.end(),
                                     [this](const QString& s) { return holdsData(fileOf(s)); });
    if (!anyData)
        return; // a new folder
    for (const QString& schema : all) {
        if (!holdsData(fileOf(schema)))
            damaged(schema);
        if (holdsUtf16(fileOf(schema)))
            throw platform::db::DatabaseError(
                QStringLiteral("O arquivo %1 da pasta %2 guarda os textos em UTF-16; o servidor de "
                               "teste só abre bancos em UTF-8.")
                    .arg(QFileInfo(fileOf(schema)).fileName(), m_folder));
    }
}

void ServerFolder::refuse(const QString& schema, sqlite3* db, const QString& message) const {
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        damaged(schema);
    throw platform::db::DatabaseError(
        QStringLiteral("Não foi possível abrir o arquivo %1 da pasta %2: %3")
            .arg(QFileInfo(fileOf(schema)).fileName(), m_folder, message));
}

void ServerFolder::damaged(const QString& schema) const {
    throw platform::db::DatabaseError(
        QStringLiteral("O arquivo %1 da pasta %2 está vazio ou danificado.")
            .arg(QFileInfo(fileOf(schema)).fileName(), m_folder));
}

} // namespace server
