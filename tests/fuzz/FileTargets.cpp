// The readers of the settings files beside the host: the translation file of the grid and date
// controls and the module's connection settings. Any bytes either load or are refused with a
// reason; nothing crashes or hangs.

#include "CrashGuard.h"
#include "FuzzTarget.h"
#include "module/ModuleSettings.h"
#include "platform/ui/Localizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FuzzFailure("cannot write " + path.toStdString());
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

const std::vector<std::string> kIniWords = {
    "[",  "]",  "=",  "\n", "\r\n", ";",         "[Languages]", "[1]",       "[0]",
    "0=", "1=", "\"", "\\", "%",    "[Conexao]", "ServerName=", "Password=", "\xff\xfe"};

} // namespace

FuzzTarget translationFileTarget() {
    auto folder = std::make_shared<QTemporaryDir>();
    const QString path = QDir(folder->path()).filePath(QStringLiteral("traducaodevexpress.ini"));
    CrashGuard::removeOnAbort(QFile::encodeName(folder->path()).toStdString(),
                              QFile::encodeName(path).toStdString());
    return {"traducao",
            {"[Languages]\n0=English\n1=Português (Brasil)\n\n[1]\nGridNoData=<Nenhum registro>\n"
             "DateEditToday=Hoje\nDateEditInvalidDate=\"%1\" não é uma data válida.\n",
             "; comentário\r\n[Languages]\r\n0=A\r\n[0]\r\nX=Y\r\n"},
            kIniWords,
            [folder, path](const std::string& input) {
                writeFile(path, input);
                platform::ui::Localizer localizer;
                QString error;
                if (!localizer.load(path, &error) && error.isEmpty())
                    throw FuzzFailure("refused without a reason");
                localizer.setLanguage(1);
                localizer.setActive(true);
                (void)localizer.text(QStringLiteral("GridNoData"), QStringLiteral("x"));
            }};
}

FuzzTarget moduleSettingsTarget() {
    auto folder = std::make_shared<QTemporaryDir>();
    const QString path = QDir(folder->path()).filePath(QStringLiteral("korva-modulo.ini"));
    CrashGuard::removeOnAbort(QFile::encodeName(folder->path()).toStdString(),
                              QFile::encodeName(path).toStdString());
    for (const char* variable :
         {"KORVA_SERVER_NAME", "KORVA_USER_NAME", "KORVA_PASSWORD", "KORVA_ROLE_PASSWORD"})
        qunsetenv(variable);
    qputenv("KORVA_SETTINGS_FILE", QFile::encodeName(path));
    return {"configuracao",
            {"[Conexao]\nServerName=/tmp/demo\nUserName=DEMO\nPassword=x\nRolePassword=ABC\n",
             "[Conexao]\r\nServerName=\"a b\"\r\nUserName=@Variant(\\0\\0\\0\\x7f)\r\n"},
            kIniWords,
            [folder](const std::string& input) {
                writeFile(QDir(folder->path()).filePath(QStringLiteral("korva-modulo.ini")), input);
                (void)ModuleSettings::load();
            }};
}
