#pragma once

#include <QFile>

namespace platform::file {

// A temporary file without a name in any folder (in the temporary folder's file system): it
// ends with its last descriptor, so that a process killed while it writes leaves nothing
// behind. Open for reading and writing once made; isOpen() is false when it could not be made.
class UnnamedFile : public QFile {
public:
    UnnamedFile();

    // A name by which a writer that only writes by file name (libxlsxwriter) opens it again.
    QString processPath() const;
};

} // namespace platform::file
