#include "TestIsolation.h"

#include "platform/ui/ModalDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>
#include <clocale>
#include <gtest/gtest.h>
#include <langinfo.h>

namespace {

QString socketPath;

void setFolder(const char* variable, const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(variable, QFile::encodeName(path));
}

// Under LANG=C (or a locale the machine lacks, which falls back to C) the C library's character
// set is ASCII, and psqlODBC, which the conformance tests compare against, fails on any accent
// (it converts wide characters through it, reading the environment itself). Only the character
// set becomes UTF-8: every other category keeps what the environment gave.
bool present(const QByteArray& name) {
    if (name.isEmpty())
        return false;
    locale_t locale = newlocale(LC_ALL_MASK, name.constData(), static_cast<locale_t>(nullptr));
    if (!locale)
        return false;
    freelocale(locale);
    return true;
}

void utf8CharacterSet() {
    // What the environment names may be missing (en_US.UTF-8 on a machine without it): ask.
    const bool utf8 = std::setlocale(LC_CTYPE, "") && qstrcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    if (utf8)
        return;
    // Each category as the environment names it where the machine has that locale, else C: one
    // category the machine lacks would leave the whole of it, character set included, at C.
    const QByteArray all = qgetenv("LC_ALL");
    qunsetenv("LC_ALL");
    for (const char* category :
         {"LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"}) {
        QByteArray name = !all.isEmpty() ? all : qgetenv(category);
        if (name.isEmpty())
            name = qgetenv("LANG");
        qputenv(category, present(name) ? name : QByteArray("C"));
    }
    qputenv("LC_CTYPE", "C.UTF-8");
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
    utf8CharacterSet();
}

void TestIsolation::separateTests() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Separation);
}

QString TestIsolation::cupsSocket() {
    return socketPath;
}
