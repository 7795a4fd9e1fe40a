// The filter window on the screens people have: 1366×768 at scale 1 and 1600×1000 at scale 2
// (800×500 in Qt's pixels). Each case runs this program again on an offscreen screen of that
// size; the window must lie inside the screen, every filter reachable by scrolling, and the
// screen is saved as a picture.

#include "WindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

using FiltroTela = WindowFixture;

TEST_F(FiltroTela, FitsTheScreenAndScrollsToEveryFilter) {
    const QString picture = qEnvironmentVariable("KORVA_TELA_IMAGEM");
    if (picture.isEmpty())
        GTEST_SKIP() << "run by FiltroTelaScreens";
    QApplication::processEvents();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    auto* rolagem = window->findChild<QScrollArea*>(QStringLiteral("RolagemFiltros"));
    ASSERT_NE(rolagem, nullptr);
    // The last box of the window, "Comparar com", scrolls into view whole.
    rolagem->ensureWidgetVisible(window->GroupBoxComparacao);
    EXPECT_TRUE(window->GroupBoxComparacao->visibleRegion().boundingRect().height() ==
                window->GroupBoxComparacao->height());
    rolagem->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(window->screen()->grabWindow(0).save(picture)) << picture.toStdString();
}

TEST(FiltroTelaScreens, TheWindowFitsAtScaleOneAndTwo) {
    struct Screen {
        int width;
        int height;
        const char* scale;
    };
    const QTemporaryDir folder;
    for (const Screen& screen : {Screen{1366, 768, "1"}, Screen{1600, 1000, "2"}}) {
        const QString name = QStringLiteral("filtro-%1x%2-escala%3")
                                 .arg(screen.width)
                                 .arg(screen.height)
                                 .arg(QString::fromLatin1(screen.scale));
        SCOPED_TRACE(name.toStdString());
        QFile config(folder.filePath(name + ".json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "tela",
            "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
            "dpr": 1}]})")
                         .arg(screen.width)
                         .arg(screen.height)
                         .toUtf8());
        config.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(screen.scale));
        environment.insert("KORVA_TELA_IMAGEM",
                           QDir(QStringLiteral(KORVA_SCREENSHOT_DIR)).filePath(name + ".png"));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=FiltroTela.FitsTheScreenAndScrollsToEveryFilter"});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QString log = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << log.toStdString();
        EXPECT_TRUE(log.contains("[  PASSED  ] 1 test")) << log.toStdString();
    }
}
