#include "DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
bool pluginExists(const QString& platform) {
    QStringList folders =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    const QString file = QStringLiteral("libq%1.so").arg(platform);
    for (const QString& folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("platforms/") + file)))
            return true;
    // A folder named for the platform plugins alone.
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    return !own.isEmpty() && QFileInfo::exists(QDir(own).filePath(file));
}

// Connects to a Unix socket; abstract: the name in Linux's abstract namespace.
bool socketAnswers(const QByteArray& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.isEmpty() || std::size_t(path.size()) + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return answered;
}

// A local X display (":0", ":1.0", "unix:0") answers on its socket; a remote one is tried by
// Qt itself.
bool xDisplayAnswers() {
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return false;
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    const QString host = display.left(colon);
    if (colon < 0 || !(host.isEmpty() || host == QLatin1String("unix")))
        return colon >= 0;
    const QString number = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
    const QByteArray path = "/tmp/.X11-unix/X" + number.toLatin1();
    return socketAnswers(path, true) || socketAnswers(path, false);
}

bool waylandAnswers() {
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!name.startsWith(QLatin1Char('/')))
        name = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name);
    return socketAnswers(QFile::encodeName(name), false);
}

bool opens(const QString& platform) {
    if (!pluginExists(platform))
        return false;
    if (platform == QLatin1String("xcb"))
        return xDisplayAnswers();
    if (platform.startsWith(QLatin1String("wayland")))
        return waylandAnswers();
    return true;
}
} // namespace

QString DisplayCheck::unavailable() {
    QStringList platforms =
        qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (platforms.isEmpty()) {
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
            platforms << QStringLiteral("wayland");
        platforms << QStringLiteral("xcb");
    }
    for (const QString& platform : platforms)
        if (opens(platform.section(QLatin1Char(':'), 0, 0)))
            return {};
    return QStringLiteral("O módulo de relatório não pode abrir suas janelas: nenhuma tela "
                          "disponível (plataforma %1, DISPLAY \"%2\"). Rode o programa numa "
                          "sessão gráfica ou com QT_QPA_PLATFORM=offscreen.")
        .arg(platforms.join(QLatin1Char(';')), qEnvironmentVariable("DISPLAY"));
}
