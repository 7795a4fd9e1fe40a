// What every test program sees of the machine (tests/support/TestIsolation): a print system with
// no printer and folders of its own, whatever the machine has, so that no test prints on a real
// queue, meets another print dialog than the suite expects, or reads or writes the user's settings.
#include "TestIsolation.h"

#include <QDir>
#include <QPrinterInfo>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(TestMachine, NoPrinterIsSeenAndSettingsStayInAFolderOfTheTests) {
    EXPECT_EQ(qEnvironmentVariable("CUPS_SERVER"), TestIsolation::cupsSocket());
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty())
        << QPrinterInfo::availablePrinterNames().join(", ").toStdString();
    EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());

    const QString home = QDir::homePath();
    EXPECT_TRUE(home.startsWith(QDir::tempPath())) << home.toStdString();
    const QSettings settings(QStringLiteral("Korva"), QStringLiteral("Consumo"));
    EXPECT_TRUE(settings.fileName().startsWith(home)) << settings.fileName().toStdString();
    for (const auto location : {QStandardPaths::GenericConfigLocation,
                                QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation})
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(home))
            << QStandardPaths::writableLocation(location).toStdString();
}
