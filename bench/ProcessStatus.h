#pragma once

#include <QByteArray>
#include <QFile>

namespace bench {

// A memory line of /proc/self/status ("VmRSS:", "VmHWM:") in MB.
inline double statusMB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace bench
