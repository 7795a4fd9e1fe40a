#include "TestServerPlugin.h"

#include "LibraryFile.h"
#include "korva/BuildIdentity.h"
#include "korva/Version.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "server/TestServerLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

using platform::db::DatabaseError;

namespace {
// The file that holds this code: the module's library, or a program the module's code is
// linked into (the tests).
QString moduleFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&loadTestServerDriver), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

bool linkedIntoProgram(const QString& file) {
    return file.isEmpty() ||
           file == QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

[[noreturn]] void refuse(const QString& file, const QString& reason) {
    throw DatabaseError(QStringLiteral("O servidor de teste (configuração KORVA_DRIVER ou Driver "
                                       "em [Conexao] = \"servidor-teste\") não pôde ser "
                                       "carregado do arquivo \"%1\": %2")
                            .arg(file, reason));
}

// The library beside the module's; a program that has the module's code linked in holds the
// library itself. It is never unloaded: the driver's code lives in it.
void* openLibrary(QString& file) {
    const QString module = moduleFile();
    if (linkedIntoProgram(module)) {
        file = QString::fromLatin1(kTestServerLibrary);
        void* held = dlopen(kTestServerLibrary, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        if (!held)
            refuse(file, QStringLiteral("o programa não carregou a biblioteca."));
        return held;
    }
    file = QFileInfo(module).dir().filePath(QString::fromLatin1(kTestServerLibrary));
    const QFileInfo info(file);
    if (!info.exists())
        refuse(file, QStringLiteral("o arquivo não existe (instale o pacote korva-consumo-demo, "
                                    "ou use \"odbc\" para o banco de dados do ERP)."));
    if (!info.isReadable())
        refuse(file, QStringLiteral("sem permissão de leitura."));
    // The file checked is the file loaded: a link is followed once, here.
    const QString real = info.canonicalFilePath();
    if (const QString why = LibraryFile::refusal(real); !why.isEmpty())
        refuse(real == file ? file : QStringLiteral("%1\" → \"%2").arg(file, real), why);
    void* library =
        dlopen(QFile::encodeName(real).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        refuse(file, QString::fromLocal8Bit(dlerror()));
    return library;
}
} // namespace

std::shared_ptr<platform::db::Driver> loadTestServerDriver() {
    QString file;
    void* library = openLibrary(file);
    using Text = const char* (*)();
    using Create = platform::db::Driver* (*)();
    auto version = reinterpret_cast<Text>(dlsym(library, kTestServerVersionSymbol));
    auto identity = reinterpret_cast<Text>(dlsym(library, kTestServerIdentitySymbol));
    auto create = reinterpret_cast<Create>(dlsym(library, kTestServerDriverSymbol));
    if (!version || !create)
        refuse(file, QStringLiteral("o arquivo não é a biblioteca do servidor de teste."));
    // The two share the data layer's classes: only the same build may meet, whatever the
    // version number says.
    if (!identity || qstrcmp(identity(), kBuildIdentity) != 0)
        refuse(file, QStringLiteral("a biblioteca (versão %1) não é da mesma compilação do módulo "
                                    "(versão %2): instale os pacotes korva-consumo e "
                                    "korva-consumo-demo da mesma compilação.")
                         .arg(QString::fromLatin1(version()), QStringLiteral(KORVA_VERSION)));
    return std::shared_ptr<platform::db::Driver>(create());
}
