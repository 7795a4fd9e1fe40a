#pragma once

#include <QObject>
#include <QString>

// Whether the report run wrote its file: told by the layout that wrote it, once the file
// replaced the target. Another run replacing the same target, or a file system reusing the
// file's identity, tells nothing about this run.
class CommitWatch : public QObject {
    Q_OBJECT
public:
    explicit CommitWatch(QString fileName) : m_fileName(std::move(fileName)) {}

    // Follows every layout of the window (they live in the module, whose types the host does
    // not share: they are found by their signal's signature).
    void follow(QObject* window);
    bool committed() const { return m_committed; }

public slots:
    void fileWritten(const QString& fileName);

private:
    QString m_fileName;
    bool m_committed = false;
};
