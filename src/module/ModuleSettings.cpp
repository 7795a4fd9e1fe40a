#include "ModuleSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {
QString settingsFile() {
    const QString named = qEnvironmentVariable("KORVA_SETTINGS_FILE");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("korva-modulo.ini"));
}

QString read(QSettings& file, const char* variable, const QString& key) {
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return file.value(QStringLiteral("Conexao/") + key).toString();
}
} // namespace

ModuleSettings ModuleSettings::load() {
    QSettings file(settingsFile(), QSettings::IniFormat);
    return {read(file, "KORVA_DRIVER", QStringLiteral("Driver")),
            read(file, "KORVA_SERVER_NAME", QStringLiteral("ServerName")),
            read(file, "KORVA_USER_NAME", QStringLiteral("UserName")),
            read(file, "KORVA_PASSWORD", QStringLiteral("Password")),
            read(file, "KORVA_ROLE_PASSWORD", QStringLiteral("RolePassword"))};
}
