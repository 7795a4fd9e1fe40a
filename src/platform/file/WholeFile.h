#pragma once

#include <QSaveFile>
#include <QString>

namespace platform::file {

class FileError;

// A file written whole or not at all. The content goes to a temporary file beside the target
// (QSaveFile), which replaces the target only once it is completely written and flushed to
// disk; until then, and whenever anything fails, the target keeps its earlier content. A writer
// that can only write by file name writes a temporary file of its own and copies it in.
// Failures throw FileError with a message in Portuguese.
class WholeFile {
public:
    // Refuses a target that is not a regular file (a device, a folder, ...; through links, what
    // they finally reach), a name longer than the system allows, a read-only file and a missing
    // or read-only folder, before anything is written.
    explicit WholeFile(const QString& target);

    QIODevice& device() { return m_device; }
    // Replaces the target with what was written; throws when any write failed or fell short.
    void commit();

private:
    // Passes writes on to the save file and counts them: the system may cut a write short
    // without an error (a file size limit, a disk filling up), which only the count reveals.
    class CountingDevice : public QIODevice {
    public:
        explicit CountingDevice(QSaveFile& file) : m_file(file) {}
        qint64 written() const { return m_written; }
        bool failed() const { return m_failed; }
        // The system's cause of the first failed write (errno), 0 when it left none.
        int error() const { return m_error; }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override;

    private:
        QSaveFile& m_file;
        qint64 m_written = 0;
        bool m_failed = false;
        int m_error = 0;
    };

    [[noreturn]] void fail(const QString& reason);
    FileError message(const QString& reason) const;

    QString m_target;
    // Set when the file is written under a short name and renamed over this path at commit.
    QString m_renameTo;
    QSaveFile m_file;
    CountingDevice m_device{m_file};
};

} // namespace platform::file
