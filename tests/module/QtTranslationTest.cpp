// Qt's own windows opened by the module read Portuguese, like every other text of it.

#include "ModuleFixture.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/Report.h"
#include "platform/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

namespace {
class QtTranslation : public ModuleFixture {};

QStringList buttonTexts(const QWidget* window) {
    QStringList texts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text().remove(QLatin1Char('&'));
    return texts;
}
} // namespace

TEST_F(QtTranslation, ThePrintDialogSpeaksPortuguese) {
    QPrinter printer;
    printer.setOutputFileName(QStringLiteral("/tmp/korva-dialogo.pdf"));
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    QStringList texts;
    platform::ui::onNextModal([&texts](QWidget* modal) {
        texts = buttonTexts(modal);
        modal->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/impressao.png"));
        modal->close();
    });
    dialog.exec();
    for (const char* expected : {"Imprimir", "Cancelar"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << texts.join(" | ").toStdString();
    for (const char* english : {"Print", "Cancel", "Options >>"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english;
}

// The report's print dialog with its page "Papel" open, as a user sees it.
TEST_F(QtTranslation, TheReportsPrintDialogOffersThePapersInPortuguese) {
    QPrinter printer;
    printer.setOutputFileName(QStringLiteral("/tmp/korva-dialogo.pdf"));
    platform::report::Report report;
    QStringList texts;
    platform::ui::onNextModal([&texts](QWidget* modal) {
        for (auto* button : modal->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral(">>")))
                button->click();
        auto* paper = modal->findChild<QWidget*>(QStringLiteral("PaperTab"));
        for (auto* tabs : modal->findChildren<QTabWidget*>())
            if (tabs->indexOf(paper) >= 0)
                tabs->setCurrentWidget(paper);
        texts = buttonTexts(modal);
        modal->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/impressao-papel.png"));
        modal->close();
    });
    EXPECT_FALSE(platform::report::PrinterDevice::askPrinter(printer, report, 3, nullptr));
    EXPECT_TRUE(texts.contains(QStringLiteral("Imprimir"))) << texts.join(" | ").toStdString();
}

TEST_F(QtTranslation, GoesWithTheModule) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    ModuleApplication::unload();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    ModuleApplication::load();
}
