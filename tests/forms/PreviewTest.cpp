/*
 * Drives the report preview window from end to end over a table of numbered lines: opening,
 * paging, zoom, focus shortcuts, stopping a long generation and searching. SetUp chains the table
 * through query and pipeline to the report; preview then runs the window modally and hands it to
 * the test's check. Many of the keys are sent to the page field, and the results are read from the
 * viewer, that field and the status label.
 */
#include "forms/NumEdit.h"
#include "forms/PreviewSearchBar.h"
#include "forms/U_Preview.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ModalDriver.h"
#include "server/TestServer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::report::ReportViewer;

// A preview over a report of 1000 numbered lines, 71 to a page: 15 pages.
class PreviewTest : public ::testing::Test {
protected:
    // The raw handle is opened first and then attached to the database, so SQL run directly on it
    // fills the table that the report's query reads.
    void SetUp() override {
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        server::TestServer::registerDriver();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(handle);
        sqlite3_exec(handle,
                     "CREATE TABLE LINHA AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                     "i + 1 FROM n WHERE i < 1000) SELECT i AS ID, 'Linha ' || i AS TEXTO FROM n",
                     nullptr, nullptr, nullptr);
        query.setSql({QStringLiteral("SELECT * FROM LINHA ORDER BY ID")});
        pipeline.setDataSet(&query);
        report.setPipeline(&pipeline);
        // The band height decides how many lines fit on a page, and the page numbers in the tests
        // rest on it: 14 pages hold 994 lines, and the last 6 need a 15th.
        report.detail()->setHeight(4);
        report.detail()
            ->add<platform::report::DBText>(QString(), &pipeline, QStringLiteral("TEXTO"))
            ->setGeometry(0, 0, 60, 3.2);
    }
    // The query and the database work on the handle, so it is closed last.
    void TearDown() override {
        query.close();
        database.close();
        server::TestServer::close(handle);
    }

    // Runs the preview modally; the check sees the window once it is shown and closes it.
    void preview(const std::function<void(TF_Preview&)>& check) {
        TF_Preview window(nullptr);
        // Stays false if Execute returns without showing the window; otherwise such a run would
        // pass with nothing checked.
        bool checked = false;
        // Must be registered before Execute, which does not return until the modal window is
        // closed.
        platform::ui::onNextModal([&](QWidget*) {
            window.resize(800, 600);
            // Lets the new size reach the layout before the check reads sizes or scroll ranges.
            QApplication::processEvents();
            // A failed ASSERT only returns from the check itself, so the click below still ends
            // the modal run.
            check(window);
            checked = true;
            window.B_Sair->click();
        });
        window.Execute(report);
        EXPECT_TRUE(checked);
    }

    // Despite its name, shift takes any modifiers, Ctrl included.
    static void press(TF_Preview& window, int key, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        QTest::keyClick(window.NumEdit1, static_cast<Qt::Key>(key), shift);
    }

    sqlite3* handle = nullptr;
    platform::db::Database database;
    platform::db::Query query;
    platform::report::Report report;
    // Declared after report because it is built with the report's address; it is also destroyed
    // before the report.
    platform::report::Pipeline pipeline{&report};
};

TEST_F(PreviewTest, OpensGeneratedOnPageOneAtPageWidth) {
    preview([](TF_Preview& window) {
        EXPECT_EQ(window.windowTitle(), "Visualização");
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(window.Executed);
        EXPECT_TRUE(window.ppViewer1->isGenerated());
        EXPECT_EQ(window.ppViewer1->currentPage(), 1);
        EXPECT_EQ(window.NumEdit1->Value(), 1);
        EXPECT_EQ(window.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(window.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        EXPECT_EQ(window.L_Status->text(), window.ppViewer1->status());
        EXPECT_EQ(window.NumEdit1->font().pixelSize(), 13);
        EXPECT_TRUE(window.NumEdit1->font().bold());
    });
}

TEST_F(PreviewTest, PageKeysCrossPagesAtTheEdges) {
    preview([](TF_Preview& window) {
        // The page alone in the window: tall enough at page width for ten steps of scrolling.
        window.findChild<QWidget*>("PanelEstrutura")->hide();
        // The viewer gets the freed room, and with it a new scroll range, once the layout events
        // have run.
        QApplication::processEvents();
        QScrollBar* vertical = window.ppViewer1->verticalScrollBar();
        window.ppViewer1->gotoPage(2);
        ASSERT_GT(vertical->maximum(), 0);
        // From the bottom of page 2, PageDown opens page 3 at its top. PageUp at that top edge
        // goes back to the bottom of page 2, and a second PageUp, now away from the edge, scrolls
        // up ten steps within the page.
        vertical->setValue(vertical->maximum());

        press(window, Qt::Key_PageDown);
        EXPECT_EQ(window.ppViewer1->currentPage(), 3);
        EXPECT_EQ(window.NumEdit1->Value(), 3);
        EXPECT_EQ(vertical->value(), 0);

        press(window, Qt::Key_PageUp);
        EXPECT_EQ(window.ppViewer1->currentPage(), 2);
        EXPECT_EQ(vertical->value(), vertical->maximum());

        press(window, Qt::Key_PageUp);
        EXPECT_EQ(window.ppViewer1->currentPage(), 2);
        EXPECT_EQ(vertical->value(), vertical->maximum() - 10 * vertical->singleStep());
    });
}

TEST_F(PreviewTest, CtrlHomeGoesToPageOneButCtrlShiftHomeOnlyScrolls) {
    preview([](TF_Preview& window) {
        QScrollBar* vertical = window.ppViewer1->verticalScrollBar();
        window.ppViewer1->gotoPage(4);
        // Starts at the bottom, so a position of 0 afterwards shows that the key really scrolled.
        vertical->setValue(vertical->maximum());

        press(window, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(window.ppViewer1->currentPage(), 4);
        EXPECT_EQ(vertical->value(), 0);

        press(window, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(window.ppViewer1->currentPage(), 1);

        press(window, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(window.ppViewer1->currentPage(), 15);
        EXPECT_EQ(window.NumEdit1->Value(), 15);
    });
}

TEST_F(PreviewTest, NormalSizeIsOneHundredPercent) {
    preview([](TF_Preview& window) {
        window.AdrockComboBox1->setCurrentText("Tamanho Normal");
        // The scale at normal size serves as the yardstick for the percentages, so the test does
        // not depend on its absolute value.
        const double normal = window.ppViewer1->scale();
        EXPECT_EQ(window.ppViewer1->zoomPercentage(), 100);
        window.AdrockComboBox1->setCurrentText("50%");
        EXPECT_NEAR(window.ppViewer1->scale(), normal / 2, 1e-9);
        window.AdrockComboBox1->setCurrentText("100%");
        EXPECT_DOUBLE_EQ(window.ppViewer1->scale(), normal);
        EXPECT_TRUE(window.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewTest, TypedPageNumberAndEnterGoToThatPage) {
    preview([](TF_Preview& window) {
        // The field already holds 1; without the selection, the typed 5 would join it as 15 or 51.
        window.NumEdit1->selectAll();
        QTest::keyClicks(window.NumEdit1, "5");
        press(window, Qt::Key_Return);
        EXPECT_EQ(window.ppViewer1->currentPage(), 5);
        EXPECT_EQ(window.NumEdit1->Value(), 5);
    });
}

TEST_F(PreviewTest, MenuShortcutsMoveTheFocus) {
    preview([](TF_Preview& window) {
        // Triggers the actions directly, so this covers what they do and not the keys that lead to
        // them.
        window.findChild<QAction*>("Zoom1")->trigger();
        EXPECT_TRUE(window.AdrockComboBox1->hasFocus());
        window.findChild<QAction*>("Irparapgina1")->trigger();
        EXPECT_TRUE(window.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewTest, MenuShortcutsReachTheMenuFromThePageField) {
    preview([](TF_Preview& window) {
        ASSERT_TRUE(window.NumEdit1->hasFocus());
        // A line edit normally claims Ctrl+Z for undo, so the menu gets the key only if the page
        // field lets it pass.
        QTest::keyClick(window.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window.AdrockComboBox1->hasFocus()) << "Ctrl+Z stayed in the page field";
        QTest::keyClick(window.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(window.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewTest, EscDuringCtrlEndStopsAtOnceAndCloses) {
    // Grows the table to 40000 lines, which is 564 pages at 71 each, so that generation is still
    // running when Esc arrives.
    sqlite3_exec(handle,
                 "INSERT INTO LINHA WITH RECURSIVE n(i) AS (SELECT 1001 UNION ALL SELECT i + 1 "
                 "FROM n WHERE i < 40000) SELECT i, 'Linha ' || i FROM n",
                 nullptr, nullptr, nullptr);
    preview([](TF_Preview& window) {
        QStringList shown;
        QObject::connect(window.ppViewer1, &ReportViewer::statusChanged, &window,
                         [&] { shown << window.L_Status->text(); });
        int stoppedAt = 0;
        // Queued before Ctrl+End is pressed, the timer fires when the generation lets events
        // through, which puts Esc in the middle of it. The page count is noted right after the
        // key.
        QTimer::singleShot(0, &window, [&] {
            QTest::keyClick(window.NumEdit1, Qt::Key_Escape);
            stoppedAt = window.ppViewer1->pageCount();
        });
        press(window, Qt::Key_End, Qt::ControlModifier);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.ppViewer1->isFinished());
        // An equal count means no page was added after Esc. Had the timer not fired, stoppedAt
        // would still be 0 and the comparison would fail.
        EXPECT_EQ(window.ppViewer1->pageCount(), stoppedAt);
        // At least one progress text must have reached the status label while pages were being
        // made.
        EXPECT_FALSE(shown.filter(QRegularExpression("^Gerando página [0-9.]+…$")).isEmpty());
    });
}

// Ctrl+F from the page field goes to the search; Enter finds every occurrence, whatever the
// letter case, and steps through them; the status counts them.
TEST_F(PreviewTest, CtrlFSearchesTheReportAndCountsInTheStatus) {
    preview([](TF_Preview& window) {
        QLineEdit* edit = window.PanelLocalizar->edit();
        press(window, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        // Typed in capitals while the table holds Linha, so a match has to ignore case. It fits 99
        // and 990 to 999, which makes 11.
        QTest::keyClicks(edit, "LINHA 99");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(window.L_Status->text().endsWith("Localizar: 1 de 11"))
            << window.L_Status->text().toStdString();
        EXPECT_EQ(window.ppViewer1->currentPage(), 2); // "Linha 99"
        EXPECT_EQ(window.NumEdit1->Value(), 2);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(window.ppViewer1->currentPage(), 14); // "Linha 990"
        EXPECT_TRUE(window.L_Status->text().endsWith("Localizar: 2 de 11"));
        // The same number as the report has pages.
        EXPECT_EQ(window.Estrutura->topLevelItemCount(), 15);
        // Saved beside the test for a look by eye.
        window.grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/TF_Preview.png"));
    });
}
