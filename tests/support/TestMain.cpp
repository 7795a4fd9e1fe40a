#include "TestIsolation.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Every suite runs inside a QApplication with the Brazilian regional settings pinned, away from
// the machine's printers and the user's settings (TestIsolation), and the module binds to the
// test server's handles unless a suite says otherwise.
int main(int argc, char** argv) {
    const TestIsolation isolation;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KORVA_DRIVER"))
        qputenv("KORVA_DRIVER", "servidor-teste");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestIsolation::separateTests();
    return RUN_ALL_TESTS();
}
