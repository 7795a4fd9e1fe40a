#include "module/ModuleSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {
QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        warnings << message;
}
} // namespace

// A settings file the process may not read is skipped with a log line naming it, as the
// translation file is. Root reads any file: the check runs with the file system identity of an
// ordinary user (this thread only), which drops root's override of permissions.
TEST(ModuleSettings, AnUnreadableFileIsSkippedWithALogLine) {
    QTemporaryDir folder;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther);
    const QString path = folder.filePath(QStringLiteral("korva-modulo.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Conexao]\nServerName=fonte\n");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    qputenv("KORVA_SETTINGS_FILE", QFile::encodeName(path));
    qunsetenv("KORVA_SERVER_NAME");
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const uid_t user = getuid();
    if (user == 0)
        setfsuid(65534);
    const ModuleSettings settings = ModuleSettings::load();
    if (user == 0)
        setfsuid(0);
    qInstallMessageHandler(previous);
    qunsetenv("KORVA_SETTINGS_FILE");
    EXPECT_EQ(settings.serverName, QString());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("Arquivo de configuração ignorado"));
    EXPECT_TRUE(warnings[0].contains(path + ": sem permissão de leitura"))
        << warnings[0].toStdString();
}
