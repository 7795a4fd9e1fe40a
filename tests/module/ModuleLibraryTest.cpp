// The module as the host sees it: loaded with dlopen and driven through its three exports.

#include "platform/ui/ModalDriver.h"
#include "server/TestServer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QWidget* applicationObject() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Application"))
            return widget;
    return nullptr;
}

class ModuleLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        library = dlopen(KORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(library, "DBSync"));
        show = reinterpret_cast<void (*)(void*, unsigned char)>(
            dlsym(library, "Ex_F_RConsumoObjetoCusto"));
        libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    }
    void TearDown() override {
        if (library)
            dlclose(library);
        server::TestServer::close(handle);
    }

    sqlite3* handle = nullptr;
    void* library = nullptr;
    void (*dbSync)(void*, void*, void*) = nullptr;
    void (*show)(void*, unsigned char) = nullptr;
    void (*libExit)() = nullptr;
};

} // namespace

namespace {
// The library's dynamic symbols that nm lists with these options, one line each.
QStringList dynamicSymbols(const QString& which) {
    QProcess nm;
    nm.start("nm", {"-D", which, KORVA_MODULE_PATH});
    EXPECT_TRUE(nm.waitForFinished());
    return QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

TEST(ModuleExports, OnlyTheThreeEntryPoints) {
    QStringList exported;
    for (const QString& line : dynamicSymbols("--defined-only"))
        if (line.section(' ', 1, 1) == "T")
            exported << line.section(' ', 2);
    exported.sort();
    EXPECT_EQ(exported, (QStringList{"DBSync", "Ex_F_RConsumoObjetoCusto", "LibExit"}));
}

// A thread_local with a destructor makes the C library keep the module loaded after dlclose
// (until the thread ends), so that its unload runs at exit, long after the host's application.
TEST(ModuleExports, NoThreadLocalKeepsTheLibraryLoaded) {
    for (const QString& line : dynamicSymbols("--undefined-only"))
        EXPECT_FALSE(line.contains("__cxa_thread_atexit")) << line.toStdString();
}

TEST_F(ModuleLibrary, LoadCreatesTheSharedObjectsUnshown) {
    QWidget* application = applicationObject();
    ASSERT_NE(application, nullptr);
    EXPECT_FALSE(application->isVisible());
    const std::pair<const char*, const char*> expected[] = {
        {"F_PesquisaGlobal", "lookup::TF_PesquisaGlobal"},
        {"F_PesquisaGlobal2", "lookup::TF_PesquisaGlobal2"},
        {"F_PesquisaGlobal5", "lookup::TF_PesquisaGlobal5"},
        {"F_PesquisaGlobal5Report", "lookup::TF_PesquisaGlobal5Report"},
        {"F_Erro", "TF_Erro"},
        {"DataModule_Library", "TDataModule_Library"}};
    for (const auto& [name, className] : expected) {
        QObject* object = application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->metaObject()->className(), className);
        if (object->isWidgetType()) {
            EXPECT_FALSE(static_cast<QWidget*>(object)->isVisible()) << name;
        }
    }
}

TEST_F(ModuleLibrary, HostOrderLeavesTheHostConnectionOpen) {
    dbSync(nullptr, handle, nullptr);
    show(nullptr, 0);
    QWidget* application = applicationObject();
    libExit();
    EXPECT_EQ(application->findChild<QObject*>("F_Erro"), nullptr);
    dlclose(library);
    library = nullptr;
    EXPECT_EQ(applicationObject(), nullptr);
    EXPECT_EQ(sqlite3_exec(handle, "SELECT * FROM DUAL", nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST_F(ModuleLibrary, BindingErrorsAreShownAndTheModuleStaysUsable) {
    QString shown;
    platform::ui::onNextModal([&](QWidget* modal) {
        // The error window is installed first thing, so it shows the binding's failure.
        if (auto* memo = modal->findChild<QPlainTextEdit*>("Memo1"))
            shown = memo->toPlainText();
        modal->close();
    });
    dbSync(nullptr, nullptr, nullptr);
    EXPECT_TRUE(shown.contains("nulo")) << shown.toStdString();
    dbSync(nullptr, handle, nullptr);
    QString windowClass;
    platform::ui::onNextModal([&](QWidget* modal) {
        windowClass = modal->metaObject()->className();
        modal->close();
    });
    show(nullptr, 7);
    EXPECT_EQ(windowClass, "TF_RConsumoObjetoCusto");
    libExit();
}

TEST_F(ModuleLibrary, CallsAfterLibExitAreRefusedWithAMessage) {
    dbSync(nullptr, handle, nullptr);
    libExit();
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"DBSync", [this] { dbSync(nullptr, handle, nullptr); }},
        {"modal report", [this] { show(nullptr, 1); }},
        {"modeless report", [this] { show(nullptr, 0); }}};
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        QString shown;
        platform::ui::onNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shown = box->text();
            modal->close();
        });
        call();
        EXPECT_TRUE(shown.contains("LibExit")) << shown.toStdString();
    }
    EXPECT_EQ(sqlite3_exec(handle, "SELECT * FROM DUAL", nullptr, nullptr, nullptr), SQLITE_OK);
}
