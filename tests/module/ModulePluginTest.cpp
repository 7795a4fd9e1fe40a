// The database kind chosen on purpose: the module, loaded with dlopen by a host that does not
// link the test server, binds only to a handle of the kind its setting names, loads the test
// server's library from beside itself, and tells what is wrong with any other set-up.

#include "OdbcHostConnection.h"
#include "PostgresServer.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/ui/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The demo package's C interface of the test server.
struct TestServerLibrary {
    TestServerLibrary() {
        library = dlopen(KORVA_SERVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        open = reinterpret_cast<void* (*)(const char*, const char*, char*, size_t)>(
            dlsym(library, "korva_servidor_teste_abrir"));
        close = reinterpret_cast<void (*)(void*)>(dlsym(library, "korva_servidor_teste_fechar"));
    }
    ~TestServerLibrary() { dlclose(library); }
    void* library = nullptr;
    void* (*open)(const char*, const char*, char*, size_t) = nullptr;
    void (*close)(void*) = nullptr;
};

// Loads the module with KORVA_DRIVER set as given, calls DBSync with handle and returns the text
// the error window showed ("" when it bound).
QString bindWith(const char* modulePath, const char* driver, void* handle) {
    qputenv("KORVA_DRIVER", driver);
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module, nullptr) << dlerror();
    if (!module)
        return QStringLiteral("dlopen");
    auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(module, "DBSync"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(module, "LibExit"));
    auto shown = std::make_shared<QString>();
    auto active = std::make_shared<bool>(true);
    platform::ui::onNextModal(
        [shown, active](QWidget* modal) {
            if (!*active)
                return;
            if (auto* memo = modal->findChild<QPlainTextEdit*>("Memo1"))
                *shown = memo->toPlainText();
            modal->close();
        },
        1000);
    dbSync(nullptr, handle, nullptr);
    *active = false;
    libExit();
    dlclose(module);
    qputenv("KORVA_DRIVER", "servidor-teste");
    return *shown;
}

QString sqliteOdbcString() {
    return QStringLiteral("DRIVER=%1;Database=:memory:")
        .arg(platform::db::odbcAttributeValue(odbcDriverLibrary("libsqlite3odbc.so")));
}

} // namespace

TEST(ModulePlugin, EachKindOfHandleBindsOnlyToItsOwnDriver) {
    TestServerLibrary server;
    ASSERT_NE(server.open, nullptr) << dlerror();
    char error[256] = {};
    void* testHandle = server.open("", "DEMO", error, sizeof error);
    ASSERT_NE(testHandle, nullptr) << error;
    OdbcHostConnection odbc(sqliteOdbcString());
    ASSERT_TRUE(odbc.error().isEmpty()) << odbc.error().toStdString();
    // What binding reads on the host's server: its session table.
    odbc.scalar(QStringLiteral("ATTACH DATABASE ':memory:' AS korva"));
    odbc.scalar(QStringLiteral("CREATE TABLE korva.korva_session (name TEXT, c_value TEXT, "
                               "n_value NUMERIC)"));
    int notAHandle = 0;

    const struct {
        const char* driver;
        void* handle;
        const char* expected; // "" when the binding succeeds
    } cases[] = {
        {"servidor-teste", testHandle, ""},
        {"odbc", odbc.handle(), ""},
        {"odbc", testHandle, "não é uma conexão ODBC aberta"},
        {"servidor-teste", odbc.handle(), "não é uma conexão do servidor de teste"},
        {"servidor-teste", &notAHandle, "não é uma conexão do servidor de teste"},
        {"", testHandle, "não é uma conexão ODBC aberta"},
        {"servidr-teste", testHandle, "Tipo de conexão \"servidr-teste\" desconhecido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + (c.handle == testHandle ? " / servidor" : " / outro"));
        const QString shown = bindWith(KORVA_MODULE_PATH, c.driver, c.handle);
        if (*c.expected == '\0')
            EXPECT_EQ(shown.toStdString(), "");
        else
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.expected))) << shown.toStdString();
    }
    // Both connections are still their hosts'.
    EXPECT_EQ(odbc.scalar(QStringLiteral("SELECT 7")), QStringLiteral("7"));
    server.close(testHandle);
}

TEST(ModulePlugin, AModuleWithoutTheTestServerBesideItNamesTheMissingFile) {
    QTemporaryDir alone;
    const QString copy = alone.filePath(QStringLiteral("libRConsumoObjetoCusto.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVA_MODULE_PATH), copy));
    int handle = 0;
    const QString shown = bindWith(QFile::encodeName(copy).constData(), "servidor-teste", &handle);
    EXPECT_TRUE(shown.contains(alone.filePath(QStringLiteral("libkorva-servidor-teste.so"))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("não existe"))) << shown.toStdString();
}

namespace {
// Makes the file at path, in folder, what the case needs.
using Prepare = std::function<void(const QString& folder, const QString& path)>;

void copyOf(const char* source, const QString& path, qint64 size = -1) {
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(source), path));
    if (size >= 0) {
        ASSERT_TRUE(QFile::resize(path, size));
    }
}

void chmodTo(const QString& path, mode_t mode) {
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}
} // namespace

// Every file a careless or hostile install may leave beside the module in the test server's
// name is refused before the loader maps it, with the file's name and the reason: the host
// keeps running (a truncated library would kill it with SIGBUS, a named pipe hang it).
TEST(ModulePlugin, ATestServerLibraryThatIsNotSafeToLoadIsRefusedWithItsReason) {
    const qint64 whole = QFileInfo(QStringLiteral(KORVA_SERVER_LIBRARY)).size();
    const struct {
        const char* what;
        Prepare prepare;
        const char* expected;
    } cases[] = {
        {"truncated to 4 kB", [](auto&, auto& path) { copyOf(KORVA_SERVER_LIBRARY, path, 4096); },
         "o arquivo está incompleto"},
        {"truncated to half",
         [whole](auto&, auto& path) { copyOf(KORVA_SERVER_LIBRARY, path, whole / 2); },
         "o arquivo está incompleto"},
        {"named pipe",
         [](auto&, auto& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         "não é um arquivo comum, e sim um pipe nomeado"},
        {"link to a device",
         [](auto&, auto& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
         "e sim um dispositivo"},
        {"text file",
         [](auto&, auto& path) {
             QFile text(path);
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("não sou uma biblioteca\n");
         },
         "não é um arquivo ELF"},
        {"writable by anyone",
         [](auto&, auto& path) {
             copyOf(KORVA_SERVER_LIBRARY, path);
             chmodTo(path, 0666);
         },
         "qualquer usuário pode alterar o arquivo (permissões 0666)"},
        {"in a folder anyone may write",
         [](auto& folder, auto& path) {
             copyOf(KORVA_SERVER_LIBRARY, path);
             chmodTo(folder, 0777);
         },
         "qualquer usuário pode gravar na pasta"},
        {"another build of the same version",
         [](auto&, auto& path) { copyOf(KORVA_OTHER_BUILD_SERVER, path); },
         "não é da mesma compilação do módulo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString module = folder.filePath(QStringLiteral("libRConsumoObjetoCusto.so"));
        const QString library = folder.filePath(QStringLiteral("libkorva-servidor-teste.so"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVA_MODULE_PATH), module));
        c.prepare(folder.path(), library);
        int handle = 0;
        const QString shown =
            bindWith(QFile::encodeName(module).constData(), "servidor-teste", &handle);
        chmodTo(folder.path(), 0700);
        EXPECT_TRUE(shown.contains(library)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.expected))) << shown.toStdString();
    }
}

TEST(ModulePlugin, ATestServerLibraryOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir folder;
    const QString module = folder.filePath(QStringLiteral("libRConsumoObjetoCusto.so"));
    const QString library = folder.filePath(QStringLiteral("libkorva-servidor-teste.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVA_MODULE_PATH), module));
    copyOf(KORVA_SERVER_LIBRARY, library);
    ASSERT_EQ(chown(QFile::encodeName(library).constData(), 65534, 65534), 0);
    int handle = 0;
    const QString shown =
        bindWith(QFile::encodeName(module).constData(), "servidor-teste", &handle);
    EXPECT_TRUE(shown.contains(QStringLiteral("pertence ao usuário 65534"))) << shown.toStdString();
}
