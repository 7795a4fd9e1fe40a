#include "TestIsolation.h"

#include "platform/ui/ModalDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString socketPath;

void setFolder(const char* variable, const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(variable, QFile::encodeName(path));
}

class Separation : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        platform::ui::cancelPendingModals();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace

TestIsolation::TestIsolation() {
    const QString root = folder.path();
    setFolder("HOME", root + QStringLiteral("/home"));
    setFolder("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    setFolder("XDG_DATA_HOME", root + QStringLiteral("/data"));
    setFolder("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
    setFolder("XDG_STATE_HOME", root + QStringLiteral("/state"));
    setFolder("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
    socketPath = root + QStringLiteral("/cups.sock");
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath));
    for (const char* printer : {"PRINTER", "LPDEST"})
        qunsetenv(printer);
    QStandardPaths::setTestModeEnabled(true);
}

void TestIsolation::separateTests() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Separation);
}

QString TestIsolation::cupsSocket() {
    return socketPath;
}
