#include "platform/report/XlsxDevice.h"

#include "EngineFixture.h"
#include "XlsxCells.h"
#include "platform/report/Band.h"
#include "platform/report/CsvDevice.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/ReportError.h"
#include "platform/report/XlsxBook.h"
#include "platform/report/XlsxSheet.h"
#include "platform/ui/ModalDriver.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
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

// Texts come back as written: a run of the reader's escape syntax is itself escaped, and a text
// longer than a cell holds is cut between two characters, never inside one.
TEST_F(XlsxDeviceTest, TextsReadBackAsWrittenAndCutBetweenCharacters) {
    const QString emoji = QStringLiteral("😀");
    const QString longText = QString(32766, 'a') + emoji + QStringLiteral("b");
    const QString longEscapes = QStringLiteral("_x000D_").repeated(5000);
    const QStringList texts = {QStringLiteral("Código _x000D_ fim"), QStringLiteral("a_x005F_b"),
                               QStringLiteral("_xABCD__x12G4_"), longText, longEscapes};
    const QString file = folder.filePath("textos.xlsx");
    {
        QTemporaryDir work;
        XlsxBook book(file, work.path(), file);
        XlsxSheet& sheet = book.addSheet(QStringLiteral("Textos"));
        for (int i = 0; i < texts.size(); ++i)
            sheet.writeText(i, 0, texts[i]);
        book.close();
    }
    QStringList read;
    for (const QString& cell : xlsxCells(file))
        read << cell.section(QStringLiteral(" | "), 2);
    ASSERT_EQ(read.size(), texts.size());
    EXPECT_EQ(read.mid(0, 3), texts.mid(0, 3));
    EXPECT_EQ(read[3], QString(32766, 'a')); // the emoji would not fit whole
    EXPECT_TRUE(longEscapes.startsWith(read[4]));
    EXPECT_EQ(read[4].size(), 2520 * 7 + 6); // as much as fits escaped
}

// The flat table as spreadsheets in Brazil read a CSV file.
TEST_F(XlsxDeviceTest, CsvHoldsTheFlatTable) {
    add("", "", "Cabo; \"flexível\"\nazul", 1234.5, 1);
    add("", "", "Ação", -0.125, 1);
    add("", "", "Razão", 341.64119999999997, 1); // a quotient in binary
    report.setDataColumns({{QStringLiteral("MATERIAL"), QStringLiteral("Material")},
                           {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                           {QStringLiteral("NAO_EXISTE"), QStringLiteral("Ignorada")}});
    const QString file = folder.filePath("movimentos.csv");
    EXPECT_EQ(CsvDevice::write(report, file), 203);
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFMaterial;Quantidade\r\nMaterial 0;0\r\n"));
    EXPECT_TRUE(bytes.endsWith(QStringLiteral("\"Cabo; \"\"flexível\"\"\nazul\";1234,5\r\n"
                                              "Ação;-0,125\r\nRazão;341,6412\r\n")
                                   .toUtf8()))
        << bytes.right(80).toStdString();
}

// Whatever stops a file export on the way (Esc in the preview) leaves no file behind.
TEST_F(XlsxDeviceTest, AStoppedExportLeavesNoFile) {
    for (const char* name : {"r.xlsx", "r.csv", "r.pdf"}) {
        const QString file = folder.filePath(name);
        std::vector<int> heard;
        const auto stop = [&heard](int pages) {
            heard.push_back(pages);
            if (pages == 2)
                throw ReportError(QStringLiteral("parou"));
        };
        EXPECT_THROW(report.printToFile(file, stop), ReportError) << name;
        EXPECT_EQ(heard, (std::vector<int>{1, 2})) << name;
        EXPECT_FALSE(QFile::exists(file)) << name;
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Every sheet prints on A4 one page wide, with the report's title above and the page number
// below; the captions of the flat table repeat on every printed page.
TEST_F(XlsxDeviceTest, EverySheetPrintsOnA4OnePageWideWithTitleAndPageNumber) {
    const auto part = [](const QString& file, const char* name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), file, QString::fromLatin1(name)});
        EXPECT_TRUE(unzip.waitForFinished(20000));
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    report.setDocumentName(QStringLiteral("Consumo & Custos"));
    const QString file = folder.filePath("impressao.xlsx");
    report.printToFile(file);
    const QString workbook = part(file, "xl/workbook.xml");
    for (const char* sheet :
         {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}) {
        SCOPED_TRACE(sheet);
        const QString xml = part(file, sheet);
        EXPECT_TRUE(xml.contains(R"(<pageSetup paperSize="9")")) << xml.right(600).toStdString();
        EXPECT_TRUE(xml.contains(R"(fitToHeight="0")"));
        EXPECT_TRUE(xml.contains(R"(orientation="portrait")"));
        EXPECT_TRUE(xml.contains(R"(<fitToPage/>)") || xml.contains(R"(fitToPage="1")"));
        EXPECT_TRUE(xml.contains("<oddHeader>&amp;C&amp;BConsumo &amp;&amp; Custos</oddHeader>"));
        EXPECT_TRUE(
            xml.contains(QStringLiteral("<oddFooter>&amp;CPágina &amp;P de &amp;N</oddFooter>")));
    }
    EXPECT_TRUE(workbook.contains("_xlnm.Print_Titles")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains("Dados!$1:$1")) << workbook.toStdString();
}
