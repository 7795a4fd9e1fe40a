#include "EngineFixture.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace platform::report;

namespace {
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class PdfDeviceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < 120; ++i)
            add("Família Ação", "", QStringLiteral("Material nº %1").arg(i).toUtf8().constData(),
                -1234.5, 1);
        report.setPipeline(&pipeline);
        pipeline.setDataSet(query.get());
        report.pageHeader()->setHeight(10);
        auto* title = report.pageHeader()->add<Label>(
            QString(), QStringLiteral("Consumo por Objeto de Custo"));
        title->setGeometry(100, 0, 94.7, 7);
        title->setAlignment(Qt::AlignRight);
        title->setAutoSize(true);
        title->setFont(Font{QStringLiteral("Arial"), 16, true});
        report.detail()->setHeight(4);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(0, 0, 60, 3.2);
        auto* number =
            report.detail()->add<DBText>(QString(), &pipeline, QStringLiteral("QUANTIDADE"));
        number->setGeometry(100, 0, 30, 3.2);
        number->setAlignment(Qt::AlignRight);
        number->setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    }

    Report report;
    Pipeline pipeline{&report};
    QTemporaryDir folder;
};

TEST_F(PdfDeviceTest, PdfKeepsTextAsTextWithLiberationFontsEmbeddedOnce) {
    const QString file = folder.filePath("relatorio.pdf");
    report.printToFile(file);

    const QString text = run("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains("Consumo por Objeto de Custo"));
    EXPECT_TRUE(text.contains("Material nº 0"));
    EXPECT_TRUE(text.contains("Material nº 119"));
    EXPECT_TRUE(text.contains("-1.234,50"));
    EXPECT_EQ(text.count(QChar('\f')), 2); // two pages

    const QStringList fonts = run("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(fonts.size(), 2) << fonts.join('\n').toStdString(); // regular and bold, once each
    for (const QString& font : fonts) {
        EXPECT_TRUE(font.contains("LiberationSans")) << font.toStdString();
        EXPECT_TRUE(font.contains(" yes ")) << font.toStdString(); // embedded
    }
}

// Texts sharing a baseline go out as one string with the gaps between them: every text must
// still start and end where the engine laid it out (within a tenth of a millimetre), or the
// figures right of it would drift.
TEST_F(PdfDeviceTest, EveryTextLandsWhereTheEngineLaidItOut) {
    const QString file = folder.filePath("posicoes.pdf");
    report.printToFile(file);
    PageGenerator generator(report);
    const std::optional<Page> page = generator.next();
    ASSERT_TRUE(page);

    struct Word {
        QString text;
        double left, top, right; // millimetres
    };
    std::vector<Word> words;
    const QRegularExpression pattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    const QString bbox = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
    for (const auto& match : pattern.globalMatch(bbox)) {
        const auto mm = [&](int group) { return match.captured(group).toDouble() * 25.4 / 72; };
        words.push_back({match.captured(4), mm(1), mm(2), mm(3)});
    }
    // The word of that text nearest to where the engine put it.
    const auto nearest = [&](const QString& text, double x, double y) {
        const Word* best = nullptr;
        for (const Word& word : words)
            if (word.text == text && std::abs(word.top - y) < 2 &&
                (!best || std::abs(word.left - x) < std::abs(best->left - x)))
                best = &word;
        return best;
    };
    int checked = 0;
    for (const TextItem& item : page->texts) {
        const QStringList parts = item.text.split(' ', Qt::SkipEmptyParts);
        if (parts.isEmpty() || item.text.contains('<'))
            continue;
        const Word* first = nearest(parts.first(), item.x, item.y);
        ASSERT_NE(first, nullptr) << item.text.toStdString();
        EXPECT_NEAR(first->left, item.x, 0.1) << item.text.toStdString();
        const Word* last = nearest(parts.last(), item.right() - 5, item.y);
        ASSERT_NE(last, nullptr) << item.text.toStdString();
        EXPECT_NEAR(last->right, item.right(), 0.1) << item.text.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// An OpenType font with PostScript outlines (Cantarell) is embedded as such and reads back.
TEST_F(PdfDeviceTest, AFontWithPostScriptOutlinesIsEmbeddedAndReadsBack) {
    auto* label = report.pageHeader()->add<Label>(QString(), QStringLiteral("Ação nº 42"));
    label->setGeometry(0, 0, 60, 7);
    label->setFont(Font{QStringLiteral("Cantarell"), 14, false});
    const QString file = folder.filePath("cantarell.pdf");
    report.printToFile(file);

    const QStringList fonts = run("pdffonts", {file}).split('\n').filter("Cantarell");
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_TRUE(fonts.first().contains("CID Type 0C")) << fonts.first().toStdString();
    EXPECT_TRUE(run("pdftotext", {"-f", "1", "-l", "1", file, "-"}).contains("Ação nº 42"));
    run("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "1", file, folder.filePath("fonte")});
    const QImage page(folder.filePath("fonte-1.png"));
    ASSERT_FALSE(page.isNull());
    int ink = 0; // the glyphs are drawn, not blanks
    for (int y = qRound(6.35 / 25.4 * 50); y < qRound(13.35 / 25.4 * 50); ++y)
        for (int x = qRound(6.35 / 25.4 * 50); x < qRound(66.35 / 25.4 * 50); ++x)
            ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 40);
}

// A picture with see-through parts keeps them: the page shows through.
TEST_F(PdfDeviceTest, ATranslucentPictureLetsThePageShowThrough) {
    QImage logo(200, 100, QImage::Format_ARGB32);
    logo.fill(QColor(255, 0, 0, 128));
    auto* image = report.pageHeader()->add<Image>(QString());
    image->setGeometry(0, 0, 20, 10);
    image->setStretch(true);
    image->setPicture(logo);
    const QString file = folder.filePath("translucido.pdf");
    report.printToFile(file);

    run("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "1", file, folder.filePath("logo")});
    const QImage page(folder.filePath("logo-1.png"));
    ASSERT_FALSE(page.isNull());
    const QRgb pixel = page.pixel(qRound(16.35 / 25.4 * 50), qRound(11.35 / 25.4 * 50));
    EXPECT_GT(qRed(pixel), 240);
    EXPECT_NEAR(qGreen(pixel), 127, 20);
    EXPECT_NEAR(qBlue(pixel), 127, 20);
}

// The logo of every page header is drawn where it belongs and stored in the file once.
TEST_F(PdfDeviceTest, PicturesAreDrawnAndStoredOnce) {
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    auto* image = report.pageHeader()->add<Image>(QString());
    image->setGeometry(0, 0, 20, 10);
    image->setStretch(true);
    image->setPicture(logo);
    const QString file = folder.filePath("logo.pdf");
    report.printToFile(file);

    const QStringList images = run("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size() - 2, 2) << images.join('\n').toStdString(); // one use per page
    ASSERT_EQ(images.filter(" image ").size(), 2);
    const auto object = [&](int row) { return images[row].simplified().split(' ').value(10); };
    EXPECT_EQ(object(2), object(3)); // the same stored picture
    run("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "1", file, folder.filePath("logo")});
    const QImage page(folder.filePath("logo-1.png"));
    ASSERT_FALSE(page.isNull());
    const auto isRed = [](QRgb pixel) {
        return qRed(pixel) > 240 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
    };
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            red += isRed(page.pixel(x, y));
    // 20 by 10 mm at 50 dpi, from the paper's margins (6.35 mm).
    EXPECT_NEAR(red, 39 * 20, 80);
    EXPECT_TRUE(isRed(page.pixel(qRound(16.35 / 25.4 * 50), qRound(11.35 / 25.4 * 50))));
}

TEST_F(PdfDeviceTest, PrinterPrintsTheChosenPageRange) {
    QPrinter printer(QPrinter::HighResolution);
    PrinterDevice::setUp(printer, report);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("impresso.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);

    PageGenerator generator(report);
    std::optional<Page> current;
    PrinterDevice::print(printer, report.paper(), [&]() -> const Page* {
        current = generator.next();
        return current ? &*current : nullptr;
    });

    const QString text = run("pdftotext", {"-layout", printer.outputFileName(), "-"});
    EXPECT_EQ(text.count(QChar('\f')), 1);
    EXPECT_FALSE(text.contains("Material nº 0\n"));
    EXPECT_TRUE(text.contains("Material nº 119"));
}

TEST_F(PdfDeviceTest, UnwritableFileIsReportedBeforeAnyWork) {
    bool generated = false;
    report.beforePrint = [&](Report&) { generated = true; };
    try {
        report.printToFile(folder.filePath("nao/existe/relatorio.pdf"));
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains("não existe")) << error.message().toStdString();
    }
    EXPECT_FALSE(generated);
}

TEST_F(PdfDeviceTest, AGenerationThatFailsHalfwayLeavesTheEarlierFileByteForByte) {
    const QString file = folder.filePath("relatorio.pdf");
    report.printToFile(file);
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray bytes = earlier.readAll();
    earlier.close();

    int rows = 0;
    report.detail()->beforePrint = [&rows](Band&) {
        if (++rows == 100) // on the second page
            throw ReportError(QStringLiteral("falhou"));
    };
    EXPECT_THROW(report.printToFile(file), ReportError);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), bytes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"relatorio.pdf"});
}

TEST_F(PdfDeviceTest, PrintingToAFileWritesItWholeOrNotAtAll) {
    const QString file = folder.filePath("impresso.pdf");
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("anterior");
    earlier.close();
    QPrinter printer(QPrinter::HighResolution);
    PrinterDevice::setUp(printer, report);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    PageGenerator generator(report);
    std::optional<Page> current;
    int pages = 0;
    EXPECT_THROW(PrinterDevice::print(printer, report.paper(),
                                      [&]() -> const Page* {
                                          if (++pages == 2)
                                              throw ReportError(QStringLiteral("falhou"));
                                          current = generator.next();
                                          return current ? &*current : nullptr;
                                      }),
                 ReportError);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "anterior");
}

// What the file says of itself, as a viewer's properties show it, and a label per page.
TEST_F(PdfDeviceTest, DocumentInformationAndPageLabels) {
    report.setDocumentInfo({.title = "Consumo por Objeto de Custo",
                            .subject = "Empresa: Ação Ltda; Período: 01/03/2024 a 31/03/2024",
                            .author = "KORVA",
                            .creator = "Korva Consumo por Objeto de Custo 1.0.0",
                            .parameters = {}});
    const QString file = folder.filePath("relatorio.pdf");
    report.printToFile(file);

    const QString info = run("pdfinfo", {file}).simplified();
    for (const char* line :
         {"Title: Consumo por Objeto de Custo",
          "Subject: Empresa: Ação Ltda; Período: 01/03/2024 a 31/03/2024", "Author: KORVA",
          "Creator: Korva Consumo por Objeto de Custo 1.0.0", "Producer: Korva", "CreationDate:"})
        EXPECT_TRUE(info.contains(QString::fromUtf8(line))) << line << '\n' << info.toStdString();
    const QString labels = run("qpdf", {"--json", "--json-key=pagelabels", file});
    EXPECT_TRUE(labels.contains("\"/S\": \"/D\"")) << labels.toStdString();
}

// Every character copies back from the file as written, whichever font drew it (the report
// font, the font fontconfig falls back on, or a replacement mark that still copies as the
// character); combining marks stay on their letters; controls copy as spaces. What is drawn is
// not checked here (the page is saved as a picture to look at).
TEST_F(PdfDeviceTest, EveryCharacterCopiesBackAsWritten) {
    const QStringList texts = {QStringLiteral("Tubo ⌀ 50 mm ✓ ★"),
                               QStringLiteral("Código 株 e 😀 fim"), QStringLiteral("Ac̦úcar"),
                               QStringLiteral("Total\tgeral\nfim") + QChar(1) + QStringLiteral("x"),
                               QStringLiteral("Nome: مرحبا")};
    report.pageHeader()->setHeight(40);
    for (int i = 0; i < texts.size(); ++i)
        report.pageHeader()->add<Label>(QString(), texts[i])->setGeometry(0, 10 + 5.0 * i, 150, 4);
    const QString file = folder.filePath("caracteres.pdf");
    report.printToFile(file);

    const QString text = run("pdftotext", {"-f", "1", "-l", "1", file, "-"});
    for (const QString& expected :
         {QStringLiteral("Tubo ⌀ 50 mm ✓ ★"), QStringLiteral("Código 株 e 😀 fim"),
          QStringLiteral("Ac̦úcar"), QStringLiteral("Total geral fim x"), QStringLiteral("مرحبا")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << '\n'
                                             << text.toStdString();
    const QString fonts = run("pdffonts", {file});
    if (!run("fc-list", {":charset=2300"}).isEmpty()) {
        EXPECT_EQ(fonts.split('\n', Qt::SkipEmptyParts).size(), 2 + 3) << fonts.toStdString();
    }
    QFile::copy(file, QStringLiteral(KORVA_SCREENSHOT_DIR "/pdf-caracteres.pdf"));
    const QString page = folder.filePath("caracteres");
    run("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "1", file, page});
    QFile::copy(page + "-1.png", QStringLiteral(KORVA_SCREENSHOT_DIR "/pdf-caracteres.png"));
}

// A sheet on its side reaches the printer as A4 turned, not as a paper 297 mm wide.
TEST_F(PdfDeviceTest, PaperWiderThanTallIsPrintedInLandscape) {
    report.setPaper(Paper{.width = 297.0, .height = 210.0});
    QPrinter printer(QPrinter::HighResolution);
    PrinterDevice::setUp(printer, report);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    const QSizeF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(mm.width(), 297.0, 0.5);
    EXPECT_NEAR(mm.height(), 210.0, 0.5);
}
