#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace platform::file {

class FileError;

// A file written whole or not at all. The content goes to a temporary file beside the target,
// which replaces the target only once it is completely written and flushed to disk; until then,
// and whenever anything fails, the target keeps its earlier content. Where the file system can
// make unnamed files (O_TMPFILE) the temporary file has no name until it replaces the target
// (QSaveFile); elsewhere (a FUSE mount) and for a name too long for that, it is named as
// TemporaryNames makes them, removed on every failure and on a signal that ends the process, and
// swept by the next file written into that folder when a killed run left it. A writer that can
// only write by file name writes a temporary file of its own and copies it in. Failures throw
// FileError with a message in Portuguese.
class WholeFile {
public:
    // Refuses a target that is not a regular file (a device, a folder, ...; through links, what
    // they finally reach), a name longer than the system allows, a read-only file and a missing
    // or read-only folder, before anything is written.
    explicit WholeFile(const QString& target);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // As on a file system without unnamed files, for the tests of the named temporary files.
    static void setUnnamedFilesAvailable(bool available);

    QIODevice& device() { return m_device; }
    // Throws, with the system's cause, when any write so far failed or fell short.
    void checkWrites();
    // Replaces the target with what was written; throws when any write failed or fell short.
    void commit();

private:
    // Passes writes on to the save file and counts them: the system may cut a write short
    // without an error (a file size limit, a disk filling up), which only the count reveals.
    class CountingDevice : public QIODevice {
    public:
        explicit CountingDevice(QFileDevice*& file) : m_file(file) {}
        qint64 written() const { return m_written; }
        bool failed() const { return m_failed; }
        // The system's cause of the first failed write (errno), 0 when it left none.
        int error() const { return m_error; }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override;

    private:
        QFileDevice*& m_file;
        qint64 m_written = 0;
        bool m_failed = false;
        int m_error = 0;
    };

    void openNamed(const QString& path);
    void commitNamed();
    void removeNamed();
    [[noreturn]] void fail(const QString& reason);
    FileError message(const QString& reason) const;

    QString m_target;
    // Set when the file is written under a name of its own and renamed over this path at commit.
    QString m_renameTo;
    QSaveFile m_saveFile;
    QFile m_namedFile;
    QFileDevice* m_file = &m_saveFile;
    CountingDevice m_device{m_file};
};

} // namespace platform::file
