#include "platform/report/ReportViewer.h"

#include "EngineFixture.h"
#include "XlsxCells.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportError.h"
#include "platform/ui/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>

using namespace platform::report;

class ReportViewerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        thousandLines(report, pipeline);
        viewer.resize(800, 600);
        viewer.setReport(&report);
        viewer.show();
    }

    // Lets the viewer generate while idle until it is done.
    void waitUntilFinished() {
        QElapsedTimer clock;
        clock.start();
        while (!viewer.isFinished() && clock.elapsed() < 20000)
            QApplication::processEvents();
        ASSERT_TRUE(viewer.isFinished());
    }

    Report report;
    Pipeline pipeline{&report};
    ReportViewer viewer;
};

TEST_F(ReportViewerTest, OpensOnPageOneAtPageWidthAndFinishesWhileIdle) {
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy statuses(&viewer, &ReportViewer::statusChanged);

    viewer.generate();

    EXPECT_EQ(viewer.currentPage(), 1);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0][0].toInt(), 1);
    EXPECT_EQ(statuses[0][0].toString(), "Gerando a página 1...");
    EXPECT_FALSE(viewer.isFinished()); // the rest comes while the window is idle
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    EXPECT_NEAR(viewer.scale() * 210 + 2 * ReportViewer::deadSpace, viewer.viewport()->width(),
                1.0);

    waitUntilFinished();
    EXPECT_EQ(viewer.pageCount(), 15); // 1000 lines of 4 mm, 71 to a page
    EXPECT_EQ(viewer.status(), "Página 1 de 15");
    EXPECT_EQ(viewer.currentPage(), 1);

    // What the page shows is drawn: dark pixels of text on the white paper.
    const QImage shot = viewer.viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 100);
}

TEST_F(ReportViewerTest, PagesOnDemandAndStaysWithinTheReport) {
    viewer.hide(); // no idle generation: pages come only when asked for
    viewer.generate();
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);

    viewer.gotoPage(5);
    EXPECT_EQ(viewer.currentPage(), 5);
    EXPECT_EQ(viewer.pageCount(), 5);
    EXPECT_EQ(viewer.status(), "Página 5 - gerando a página 6...");
    viewer.nextPage();
    viewer.priorPage();
    viewer.priorPage();
    EXPECT_EQ(viewer.currentPage(), 4);
    viewer.gotoPage(999);
    EXPECT_EQ(viewer.currentPage(), 15);
    EXPECT_TRUE(viewer.isFinished());
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 15);
    viewer.firstPage();
    viewer.priorPage();
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.lastPage();
    EXPECT_EQ(viewer.status(), "Página 15 de 15");
    EXPECT_EQ(pages.size(), 7); // 5, 6, 5, 4, 15, 1, 15: no signal when the page stays
}

// The last line fills page 1 and the summary moves to page 2: the viewer shows both pages.
TEST_F(ReportViewerTest, ASummaryThatMovesToANewPageIsShown) {
    exec("DELETE FROM MOV WHERE ID > 71");
    report.summary()->setHeight(4);
    report.summary()->add<Label>(QString(), QStringLiteral("Fim"))->setGeometry(0, 0, 20, 3.2);
    viewer.generate();
    waitUntilFinished();
    ASSERT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(viewer.status(), "Página 1 de 2");
    EXPECT_EQ(viewer.page(2)->find(QStringLiteral("Fim")).size(), 1u);
}

TEST_F(ReportViewerTest, ZoomSettings) {
    viewer.generate();
    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    EXPECT_DOUBLE_EQ(viewer.scale(), viewer.logicalDpiX() / 25.4);
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    viewer.setZoomPercentage(50);
    EXPECT_EQ(viewer.zoomPercentage(), 50);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    QApplication::processEvents(); // scroll bars show and hide after the event loop turns
    const double whole = viewer.scale();
    EXPECT_LE(whole * 297 + 2 * ReportViewer::deadSpace, viewer.maximumViewportSize().height() + 1);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    QApplication::processEvents();
    EXPECT_GT(viewer.scale(), whole);
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);
}

namespace {
// The next print dialog prints to file: with no printer here it proposes a file named after
// the document.
void printNextDialogTo(const QString& file) {
    platform::ui::onNextModal([file](QWidget* modal) {
        for (auto* edit : modal->findChildren<QLineEdit*>())
            if (edit->text().endsWith("/Report.pdf"))
                edit->setText(file);
        qobject_cast<QDialog*>(modal)->accept();
    });
}
} // namespace

TEST_F(ReportViewerTest, PrintsThroughThePrintDialog) {
    viewer.generate();
    platform::ui::onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(viewer.print());
    EXPECT_TRUE(viewer.isFinished()); // printing needs every page

    QTemporaryDir folder;
    const QString file = folder.filePath("impresso.pdf");
    printNextDialogTo(file);
    EXPECT_TRUE(viewer.print());
    EXPECT_GT(QFileInfo(file).size(), 1000) << file.toStdString();
}

// Carta chosen on the dialog's page "Papel": the file is a Letter page, the preview shows that
// sheet, and the next print of the report starts from it.
TEST_F(ReportViewerTest, ThePaperChosenPrintsShowsAndIsRemembered) {
    QSettings kept(QSettings::IniFormat, QSettings::UserScope, "Korva", "impressao");
    kept.clear();
    viewer.generate();
    QTemporaryDir folder;
    const QString file = folder.filePath("carta.pdf");
    QString offered;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* paper = modal->findChild<QComboBox*>("papel");
        ASSERT_NE(paper, nullptr);
        offered = QStringList{paper->itemText(0), paper->itemText(1), paper->itemText(2),
                              paper->itemText(3), paper->itemText(4)}
                      .join(", ");
        paper->setCurrentIndex(paper->findData("carta"));
        for (auto* edit : modal->findChildren<QLineEdit*>())
            if (edit->text().endsWith("/Report.pdf"))
                edit->setText(file);
        qobject_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(viewer.print());
    EXPECT_EQ(offered.toStdString(), "A4 (210 × 297 mm), Carta (216 × 279 mm), Ofício (216 × 330 "
                                     "mm), Legal (216 × 356 mm), A5 (148 × 210 mm)");
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {file});
    ASSERT_TRUE(pdfinfo.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains("612 x 792 pts"));
    EXPECT_EQ(report.sheet().pageSize().id(), QPageSize::Letter);
    viewer.resize(500, 700);
    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    viewer.grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/visualizacao-carta.png"));

    Report next;
    ReportViewer again;
    again.setReport(&next);
    EXPECT_EQ(next.sheet().pageSize().id(), QPageSize::Letter) << "remembered for the report";
    kept.clear();
}

// The preview reads its query forward only; the spreadsheet chosen in the print dialog once it
// is complete reads the query again and is whole.
TEST_F(ReportViewerTest, SpreadsheetFromThePrintDialogAfterTheLastPageIsWhole) {
    viewer.generate();
    viewer.lastPage();
    ASSERT_TRUE(viewer.isFinished());
    EXPECT_EQ(query->firstHeldRow(), 999);
    EXPECT_FALSE(query->forwardOnly());

    QTemporaryDir folder;
    const QString file = folder.filePath("impresso.xlsx");
    printNextDialogTo(file);
    EXPECT_TRUE(viewer.print());
    const QStringList cells = xlsxCells(file);
    ASSERT_EQ(cells.size(), 1000);
    EXPECT_EQ(cells.first(), "A2 | s | Material 1");
    EXPECT_EQ(cells.last(), "A1001 | s | Material 1000");
}

TEST_F(ReportViewerTest, FailedGenerationCanBeTriedAgain) {
    bool fail = true;
    report.beforePrint = [&](Report&) {
        if (fail)
            throw ReportError("falhou");
    };
    EXPECT_THROW(viewer.generate(), ReportError);
    EXPECT_FALSE(viewer.isGenerated());
    EXPECT_EQ(viewer.status(), "O relatório não pôde ser gerado.");
    fail = false;
    viewer.generate();
    EXPECT_EQ(viewer.currentPage(), 1);
}

// 40,000 lines make 564 pages: enough work for the viewer to let events through while it
// generates, as it must for a Ctrl+End on a long report.
TEST_F(ReportViewerTest, LongWorkShowsProgressAndStopsAtOnce) {
    exec("WITH RECURSIVE n(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
         "INSERT INTO MOV(ID, MATERIAL, QUANTIDADE) SELECT i, 'Material ' || i, i FROM n");
    // However fast the machine, the pages take several of the viewer's slices of work.
    int printed = 0;
    report.detail()->beforePrint = [&printed](Band&) {
        if (++printed % 200 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    viewer.generate();
    QSignalSpy statuses(&viewer, &ReportViewer::statusChanged);

    // Asked for page 1 meanwhile (once the progress shows): the generation stops there and
    // shows it. The requests come from within the generation, as from the event loop it lets
    // run, whatever the machine's speed: a timer would wait for a slice a fast machine may never
    // reach, and fire later into what the test has left.
    const auto meanwhile = [](auto signal, std::function<bool()> action) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(signal.first, signal.second, signal.first, [=] {
            if (action())
                QObject::disconnect(*once);
        });
        return once;
    };
    const auto asks = meanwhile(std::pair(&viewer, &ReportViewer::statusChanged), [this] {
        if (!viewer.status().startsWith(QStringLiteral("Gerando página")))
            return false;
        viewer.firstPage();
        return true;
    });
    viewer.lastPage();
    QObject::disconnect(*asks);
    EXPECT_FALSE(viewer.isFinished());
    EXPECT_EQ(viewer.currentPage(), 1);
    const QStringList texts = [&] {
        QStringList all;
        for (const auto& signal : statuses)
            all << signal[0].toString();
        return all;
    }();
    EXPECT_FALSE(texts.filter(QRegularExpression("^Gerando página [0-9.]+…$")).isEmpty())
        << texts.join(" / ").toStdString();

    // Hidden (the window closes): it stops without an error.
    int stoppedAt = 0;
    const auto hides = meanwhile(std::pair(&viewer, &ReportViewer::pageGenerated), [&] {
        viewer.hide();
        stoppedAt = viewer.pageCount();
        return true;
    });
    viewer.lastPage();
    QObject::disconnect(*hides);
    EXPECT_FALSE(viewer.isFinished());
    EXPECT_EQ(viewer.pageCount(), stoppedAt);
    EXPECT_EQ(viewer.currentPage(), 1);

    // Going on announces every new page in order and ends on the last one.
    QSignalSpy generated(&viewer, &ReportViewer::pageGenerated);
    viewer.lastPage();
    ASSERT_TRUE(viewer.isFinished());
    EXPECT_EQ(viewer.pageCount(), 564);
    EXPECT_EQ(viewer.currentPage(), 564);
    ASSERT_EQ(generated.size(), 564 - stoppedAt);
    EXPECT_EQ(generated.front()[0].toInt(), stoppedAt + 1);
    EXPECT_EQ(generated.back()[0].toInt(), 564);
    EXPECT_EQ(viewer.status(), "Página 564 de 564");

    // Early pages come back from the store as they were generated.
    viewer.gotoPage(2);
    EXPECT_EQ(lines(*viewer.page(2)).first(), "Material 72");
    EXPECT_EQ(lines(*viewer.page(564)).last(), "Material 40000");
    EXPECT_LT(viewer.pagesMemoryUse(), 2u * 1024 * 1024);
}
