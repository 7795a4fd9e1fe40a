#include "ServerSettings.h"

#include <QDir>
#include <QSettings>

namespace server {

QString ServerSettings::fileName() {
    return QStringLiteral("server.ini");
}

QString ServerSettings::rolePassword(const QString& folder) {
    QString fromEnvironment = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (!fromEnvironment.isEmpty() || folder.isEmpty())
        return fromEnvironment;
    const QSettings file(QDir(folder).filePath(fileName()), QSettings::IniFormat);
    return file.value(QStringLiteral("role/password")).toString();
}

} // namespace server
