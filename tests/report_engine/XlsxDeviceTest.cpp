#include "platform/report/XlsxDevice.h"

#include "EngineFixture.h"
#include "XlsxCells.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/ReportError.h"
#include "platform/ui/ModalDriver.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace platform::report;

class XlsxDeviceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < 200; ++i)
            add("", "", QStringLiteral("Material %1").arg(i).toUtf8().constData(), i, 1);
        report.setPipeline(&pipeline);
        pipeline.setDataSet(query.get());
        report.pageHeader()->setHeight(10);
        report.pageHeader()
            ->add<Label>(QString(), QStringLiteral("Movimentos"))
            ->setGeometry(0, 0, 40, 4);
        report.detail()->setHeight(4);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(0, 0, 60, 3.2);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("QUANTIDADE"))
            ->setGeometry(100, 0, 30, 3.2);
    }

    QString writeFailing(const QString& file) {
        report.detail()->beforePrint = [this](Band&) {
            if (pipeline.value(QStringLiteral("QUANTIDADE")).toDouble() == 150)
                throw ReportError(QStringLiteral("falhou"));
        };
        try {
            report.printToFile(file);
        } catch (const ReportError& error) {
            return error.message();
        }
        return {};
    }

    Report report;
    Pipeline pipeline{&report};
    QTemporaryDir folder;
};

// Every row of every page, and nothing of the page header after the first page.
TEST_F(XlsxDeviceTest, WritesEveryRowOnceWithoutRepeatedPageHeaders) {
    const QString file = folder.filePath("movimentos.xlsx");
    EXPECT_EQ(XlsxDevice::write(report, file), 202); // title, blank, 200 rows

    const QStringList cells = xlsxCells(file);
    EXPECT_EQ(cells.filter("Movimentos").size(), 1);
    EXPECT_EQ(cells.value(1), "A3 | s | Material 0");
    EXPECT_EQ(cells.value(2), "B3 | n | 0 | General");
    EXPECT_EQ(cells.last(), "B202 | n | 199 | General");
}

TEST_F(XlsxDeviceTest, AFolderThatCannotBeWrittenIsReportedAndLeavesNothing) {
    const QString blocker = folder.filePath("arquivo");
    QFile(blocker).open(QIODevice::WriteOnly);
    bool generated = false;
    report.beforePrint = [&](Report&) { generated = true; };
    for (const QString& file : {folder.filePath("nao/existe/r.xlsx"), blocker + "/r.xlsx"}) {
        EXPECT_FALSE(writeFailing(file).isEmpty()) << file.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    EXPECT_FALSE(generated);
}

// A report that fails halfway keeps the file that was there and leaves no partial one.
TEST_F(XlsxDeviceTest, AGenerationThatFailsKeepsThePreviousFile) {
    const QString file = folder.filePath("movimentos.xlsx");
    XlsxDevice::write(report, file);
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    EXPECT_EQ(writeFailing(file), "falhou");

    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"movimentos.xlsx"});
}

// The print dialog's file format page turns the file into a spreadsheet and back.
TEST_F(XlsxDeviceTest, PrintDialogOffersTheSpreadsheetBesidePdf) {
    const QString file = folder.filePath("movimentos.xlsx");
    QString shown;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* format = modal->findChild<QComboBox*>("formatoArquivo");
        auto* name = modal->findChild<QLineEdit*>("filename");
        ASSERT_TRUE(format && name);
        name->setText(folder.filePath("movimentos.pdf"));
        EXPECT_EQ(format->currentIndex(), 0);
        format->setCurrentIndex(1);
        emit format->activated(1);
        shown = name->text();
        modal->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/print-dialog.png"));
        qobject_cast<QDialog*>(modal)->accept();
    });
    EXPECT_TRUE(PrinterDevice::printWithDialog(report));
    EXPECT_EQ(shown, file);
    EXPECT_EQ(xlsxCells(file).value(0), "A1 | s | Movimentos");
}
