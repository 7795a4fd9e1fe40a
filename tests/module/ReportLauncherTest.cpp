#include "module/ReportLauncher.h"

#include "ModuleFixture.h"
#include "errors/U_Erro.h"
#include "module/SessionBinding.h"
#include "platform/ui/ModalDriver.h"

#include <QApplication>
#include <QPointer>

namespace {
constexpr double kMinute = 1.0 / 1440.0;

QList<QWidget*> reportWindows() {
    QList<QWidget*> windows;
    for (QObject* child : ModuleApplication::instance()->children())
        if (child->inherits("TF_RConsumoObjetoCusto"))
            windows << static_cast<QWidget*>(child);
    return windows;
}
} // namespace

class ReportLauncher : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        BindToHostSession(handle);
    }
};

TEST_F(ReportLauncher, ModalCallComparesTheServerClock) {
    struct Case {
        double offsetMinutes;
        bool shown;
    };
    const Case cases[] = {{179, true}, {-179, true}, {181, false}, {-181, false}};
    for (const Case& c : cases) {
        server::TestServer::setClockOffset(handle, c.offsetMinutes * kMinute);
        messages.clear();
        QString shownClass;
        platform::ui::onNextModal(
            [&](QWidget* modal) {
                shownClass = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            },
            c.shown ? 5000 : 300);
        ShowConsumoObjetoCusto(true);
        QApplication::processEvents();
        if (c.shown) {
            EXPECT_EQ(shownClass, "TF_RConsumoObjetoCusto") << c.offsetMinutes;
            EXPECT_TRUE(messages.isEmpty()) << c.offsetMinutes;
        } else {
            EXPECT_EQ(messages,
                      QStringList{"Data/hora do servidor é muito diferente do computador local."})
                << c.offsetMinutes;
        }
        EXPECT_TRUE(reportWindows().isEmpty()) << "modal windows are freed";
    }
}

TEST_F(ReportLauncher, ModelessWindowsOutliveTheCall) {
    server::TestServer::setClockOffset(handle, 1.0);
    ShowConsumoObjetoCusto(false);
    ShowConsumoObjetoCusto(false);
    const QList<QWidget*> windows = reportWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[1]->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ReportLauncher, LibExitFreesInOrderAndLeavesTheRest) {
    ShowConsumoObjetoCusto(false);
    QStringList freed;
    const QStringList order{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro",
                            "DataModule_Library"};
    for (const QString& name : order) {
        QObject* object = ModuleApplication::instance()->findChild<QObject*>(name);
        ASSERT_NE(object, nullptr) << name.toStdString();
        QObject::connect(object, &QObject::destroyed, [&freed, name] { freed << name; });
    }
    ModuleApplication::releaseShared();
    EXPECT_EQ(freed, order);
    EXPECT_NE(ModuleApplication::instance()->findChild<QObject*>("F_PesquisaGlobal5Report"),
              nullptr);
    EXPECT_EQ(reportWindows().size(), 1);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DUAL"), "1");
}
