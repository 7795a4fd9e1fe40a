#pragma once

#include <QString>

struct sqlite3;

namespace server {

// The files of a test server's folder: main.db and one file per schema. A folder is new (no
// file holds data yet) or whole; a file that is empty, missing or unreadable beside others that
// hold data is refused, naming it, instead of being replaced by a fresh empty schema; so is a
// file whose texts are in UTF-16.
class ServerFolder {
public:
    explicit ServerFolder(QString folder) : m_folder(std::move(folder)) {}

    // The file of a schema ("main", "KORVA", ...); ":memory:" for a server without a folder.
    QString fileOf(const QString& schema) const;
    // Creates a missing folder and refuses a damaged one; throws DatabaseError.
    void prepare() const;
    // Throws the failure of opening or reading a schema's file on db, naming the file.
    [[noreturn]] void refuse(const QString& schema, sqlite3* db, const QString& message) const;

    static const QStringList& schemas();

private:
    [[noreturn]] void damaged(const QString& schema) const;

    QString m_folder;
};

} // namespace server
