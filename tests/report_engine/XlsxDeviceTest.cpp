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
#include "platform/report/SheetColumnWidths.h"
#include "platform/report/XlsxBook.h"
#include "platform/report/XlsxSheet.h"
#include "platform/ui/ModalDriver.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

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

// A host on a desktop whose C library writes a decimal comma (LC_NUMERIC pt_BR, as a Qt program
// sets it from LANG) still gets numbers a spreadsheet reads as numbers.
TEST_F(XlsxDeviceTest, NumbersKeepTheirPointWhateverTheDesktopsLocale) {
    add("", "", "Fração", 1234.5, 1);
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const auto restore = qScopeGuard([&] { std::setlocale(LC_NUMERIC, before.c_str()); });
    const char* comma = nullptr;
    for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma on this machine (localedef -i pt_BR)";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5") << comma;

    const QString file = folder.filePath("fracao.xlsx");
    XlsxDevice::write(report, file);
    EXPECT_EQ(xlsxCells(file).last(), "B203 | n | 1234.5 | General");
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

// Texts a spreadsheet would run as formulas are inert in the CSV (a leading apostrophe) and
// written as they are in the workbook; plain numbers, a lone separator, a zero without its sign
// and a day number under a date mask come out as a reader of the page expects.
TEST_F(XlsxDeviceTest, CsvFieldsAreInertAndReadAsOnThePage) {
    struct Case {
        const char* material;
        double quantidade;
        const char* field; // the CSV's line
    };
    const Case cases[] = {
        {"=2*3", 1, "'=2*3;1"},
        {"=HYPERLINK(\"http://x\";\"clique\")", 1,
         "\"'=HYPERLINK(\"\"http://x\"\";\"\"clique\"\")\";1"},
        {"+1+A1", 1, "'+1+A1;1"},
        {"-A1", 1, "'-A1;1"},
        {"@SUM(A1)", 1, "'@SUM(A1);1"},
        {"\tx", 1, "'\tx;1"},
        {"\rx", 1, "\"'\rx\";1"},
        {"-5", 1, "-5;1"},
        {"+3,5", 1, "+3,5;1"},
        {"-12.5", 1, "-12.5;1"},
        {"a;b", 1, "\"a;b\";1"},
        {"Zero", -0.0, "Zero;0"},
        {"Dia", 46062.6909106472, "Dia;09/02/2026"},
    };
    for (const Case& c : cases)
        add("", "", c.material, c.quantidade, 1);
    // The quantity of the last row reads as a date under the detail band's mask; a quotient
    // of the server may be a zero with a sign.
    exec("UPDATE MOV SET VALOR = QUANTIDADE WHERE MATERIAL = 'Dia'");
    query->setSql({QStringLiteral("SELECT ID, MATERIAL, CASE WHEN MATERIAL = 'Zero' THEN 0.0 / -5 "
                                  "ELSE QUANTIDADE END QUANTIDADE, VALOR FROM MOV ORDER BY ID")});
    auto* valor = report.detail()->add<DBText>(QString(), &pipeline, QStringLiteral("VALOR"));
    valor->setGeometry(140, 0, 30, 3.2);
    valor->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    report.setDataColumns({{QStringLiteral("MATERIAL"), QStringLiteral("Material")},
                           {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")}});
    const QString file = folder.filePath("formulas.csv");
    const auto written = [&] {
        CsvDevice::write(report, file);
        QFile csv(file);
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        return csv.readAll();
    };
    const QStringList lines = QString::fromUtf8(written()).split(QStringLiteral("\r\n"));
    for (std::size_t i = 0; i + 1 < std::size(cases); ++i)
        EXPECT_EQ(lines.value(201 + static_cast<int>(i)), QString::fromUtf8(cases[i].field));

    report.setDataColumns({{QStringLiteral("MATERIAL"), QStringLiteral("Material")},
                           {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    EXPECT_TRUE(written().endsWith("Dia;09/02/2026\r\n"));

    const QString book = folder.filePath("formulas.xlsx");
    XlsxDevice::write(report, book);
    for (const QString& sheet : {QStringLiteral("Relatório"), QStringLiteral("Dados")}) {
        const QStringList cells = xlsxCells(book, sheet);
        EXPECT_EQ(cells.filter(" | s | =2*3").size(), 1) << sheet.toStdString();
        EXPECT_EQ(cells.filter(" | s | -A1").size(), 1) << sheet.toStdString();
    }
}

// Past the rows a sheet holds, "Relatório" and "Dados" go on in numbered sheets, the captions
// of the flat table repeated on each; no row is lost or written twice.
TEST_F(XlsxDeviceTest, RowsPastASheetGoOnInNumberedSheets) {
    report.setDataColumns({{QStringLiteral("MATERIAL"), QStringLiteral("Material")},
                           {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")}});
    const QString file = folder.filePath("longo.xlsx");
    EXPECT_EQ(XlsxDevice::write(report, file, {}, 90), 202);
    EXPECT_EQ(xlsxCells(file, {}, "--sheets"),
              (QStringList{"Relatório", "Dados", "Parâmetros", "Relatório (2)", "Dados (2)",
                           "Relatório (3)", "Dados (3)"}));
    QStringList materials;
    for (const char* sheet : {"Relatório", "Relatório (2)", "Relatório (3)"}) {
        const QStringList cells = xlsxCells(file, sheet);
        EXPECT_LE(cells.size(), 2 * 90) << sheet;
        materials << cells.filter(QRegularExpression(" s \\| Material \\d+$"));
    }
    QStringList data;
    for (const char* sheet : {"Dados", "Dados (2)", "Dados (3)"}) {
        const QStringList cells = xlsxCells(file, sheet);
        EXPECT_EQ(cells.mid(0, 2),
                  (QStringList{"A1 | s | Material | b", "B1 | s | Quantidade | b"}))
            << sheet;
        data << cells.filter(QRegularExpression(" s \\| Material \\d+$"));
    }
    ASSERT_EQ(materials.size(), 200);
    ASSERT_EQ(data.size(), 200);
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Material %1").arg(i);
        EXPECT_TRUE(materials[i].endsWith(" | " + name)) << materials[i].toStdString();
        EXPECT_TRUE(data[i].endsWith(" | " + name)) << data[i].toStdString();
    }
    EXPECT_EQ(data.last(), "A23 | s | Material 199"); // 89 on each of the first two
}

// A column is as wide as its widest value, with a text cut at 50; a text that spills over an
// empty neighbour widens nothing.
TEST_F(XlsxDeviceTest, ColumnsFitTheirValuesNotTheTextsThatSpill) {
    const QString spilling(45, QLatin1Char('W'));
    exec(QStringLiteral("INSERT INTO MOV(ID, MATERIAL) VALUES(900, '%1')")
             .arg(spilling)
             .toUtf8()
             .constData());
    const QString file = folder.filePath("larguras.xlsx");
    XlsxDevice::write(report, file);
    const auto firstWidth = [&] {
        return xlsxCells(file, "Relatório", "--cols").value(0).section(" | ", 1).toDouble();
    };
    EXPECT_GT(firstWidth(), 8);
    EXPECT_LT(firstWidth(), 20);

    add("", "", QString(250, QLatin1Char('x')).toUtf8().constData(), 1, 1);
    XlsxDevice::write(report, file);
    EXPECT_NEAR(firstWidth(), SheetColumnWidths::kMaxTextWidth, 1);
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
