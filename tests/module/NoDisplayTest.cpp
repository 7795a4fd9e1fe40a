// A C host on a machine without any display: Qt cannot open its platform, and the module must
// say so instead of letting Qt abort the host's process.

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ModuleWithoutDisplay, ACHostEndsWithTheModulesMessageAndNoSignal) {
    const QTemporaryDir runtime;
    // No display at all, an X display nobody serves, a platform Qt does not have.
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {":97", ""}, {"", "nenhuma"}};
    for (const auto& [display, platform] : cases) {
        SCOPED_TRACE(std::string(display) + "/" + platform);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "KORVA_SETTINGS_FILE"})
            environment.remove(QString::fromLatin1(name));
        if (*display)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        if (*platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(KORVA_C_HOST), {QStringLiteral(KORVA_MODULE_PATH)});
        ASSERT_TRUE(host.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_TRUE(host.exitCode() == 0 || host.exitCode() == 1) << errors.toStdString();
        // Once for each of DBSync and Ex_F_RConsumoObjetoCusto, and for LibExit.
        EXPECT_GE(errors.count(QStringLiteral("não pode abrir suas janelas: nenhuma tela")), 2)
            << errors.toStdString();
    }
}
