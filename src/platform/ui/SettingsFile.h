#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::ui {

// Settings files beside the host (the translation file, the module's connection settings) are
// read only when they are regular files of a sane size: a named pipe would block the host at
// load, and a file of hundreds of megabytes would take as much memory.
class SettingsFile {
public:
    static constexpr qint64 kMaxSize = 4 * 1024 * 1024;

    // Whether path names a regular file no larger than kMaxSize; otherwise why not, in reason.
    static bool usable(const QString& path, QString* reason = nullptr);
    // The whole file, opened without blocking, when it is usable; otherwise nothing and why.
    static std::optional<QByteArray> read(const QString& path, QString* reason = nullptr);
};

} // namespace platform::ui
