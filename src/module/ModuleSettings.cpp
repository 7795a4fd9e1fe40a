#include "ModuleSettings.h"

#include "platform/ui/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtDebug>
#include <optional>

namespace {
QString settingsFile() {
    const QString named = qEnvironmentVariable("KORVA_SETTINGS_FILE");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("korva-modulo.ini"));
}

// The file's settings, or none when it is missing or not a sane regular file.
QString usableFile() {
    const QString path = settingsFile();
    if (!QFileInfo::exists(path))
        return {};
    QString reason;
    if (platform::ui::SettingsFile::usable(path, &reason))
        return path;
    qWarning().noquote() << "Arquivo de configuração ignorado:" << reason;
    return {};
}

QString read(const std::optional<QSettings>& file, const char* variable, const QString& key) {
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty() || !file)
        return fromEnvironment;
    return file->value(QStringLiteral("Conexao/") + key).toString();
}
} // namespace

ModuleSettings ModuleSettings::load() {
    std::optional<QSettings> file;
    if (const QString path = usableFile(); !path.isEmpty())
        file.emplace(path, QSettings::IniFormat);
    return {read(file, "KORVA_DRIVER", QStringLiteral("Driver")),
            read(file, "KORVA_DIALECT", QStringLiteral("Dialeto")),
            read(file, "KORVA_SERVER_NAME", QStringLiteral("ServerName")),
            read(file, "KORVA_USER_NAME", QStringLiteral("UserName")),
            read(file, "KORVA_PASSWORD", QStringLiteral("Password")),
            read(file, "KORVA_ROLE_PASSWORD", QStringLiteral("RolePassword"))};
}
