#include "platform/report/ReportLinks.h"

#include "EngineFixture.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportViewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

using namespace platform::report;

// thousandLines(); the lines of even rows carry their row's id.
class ReportLinksTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        thousandLines(report, pipeline);
        report.detail()->link = [this](const Band&) {
            const qint64 id = pipeline.value(QStringLiteral("ID")).toInt64();
            return id % 2 == 0 ? QVariantMap{{QStringLiteral("ID"), id}} : QVariantMap{};
        };
        viewer.resize(800, 600);
        viewer.setReport(&report);
        viewer.show();
        viewer.generate();
    }

    // Where a point of the page (millimetres) lies in the viewport.
    QPointF onScreen(double x, double y) const {
        const QPointF origin = viewer.pagePoint(QPointF(0, 0));
        return (QPointF(x, y) - origin) * viewer.scale();
    }
    // The middle of the line of row id on page 1.
    QPointF line(int id) const { return onScreen(100, 6.35 + 4 * (id - 1) + 2); }

    void mouse(QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewer.viewport()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(viewer.viewport(), &event);
    }
    void key(int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &press);
    }
    qint64 currentId() {
        const int index = viewer.links().current();
        if (index < 0)
            return -1;
        return viewer.shownPage()->links[std::size_t(index)].keys.value("ID").toLongLong();
    }

    Report report;
    Pipeline pipeline{&report};
    ReportViewer viewer;
};

// Each marked line's area is its band's whole width where it printed, with its row's keys; the
// areas go into the page store with the pages and come back with them.
TEST_F(ReportLinksTest, MarkedLinesReachThePagesWithTheirBandsArea) {
    viewer.generateAll();
    const auto first = viewer.page(1);
    ASSERT_EQ(first->links.size(), 35u); // rows 2, 4 ... 70
    const QRectF area = first->links[0].rect();
    EXPECT_NEAR(area.left(), 6.35, 1e-4);
    EXPECT_NEAR(area.top(), 10.35, 1e-4);
    EXPECT_NEAR(area.width(), 197.3, 1e-4);
    EXPECT_NEAR(area.height(), 4, 1e-4);
    EXPECT_EQ(first->links[0].keys, QVariantMap({{"ID", qint64(2)}}));
    EXPECT_EQ(first->textIn(first->links[0].rect()), "Material 2");
    for (int number = 2; number <= 14; ++number)
        viewer.page(number); // page 15 is no longer among the unpacked pages
    const auto last = viewer.page(15);
    ASSERT_FALSE(last->links.empty());
    EXPECT_EQ(last->links.back().keys.value("ID").toLongLong(), 1000);
    EXPECT_EQ(last->textIn(last->links.back().rect()), "Material 1000");
}

// The lines are offered only once something answers them: a hint says what choosing does.
TEST_F(ReportLinksTest, PointerAndDoubleClickWithAHintOnly) {
    QSignalSpy chosen(&viewer.links(), &ReportLinks::activated);
    mouse(QEvent::MouseMove, line(2));
    mouse(QEvent::MouseButtonDblClick, line(2));
    EXPECT_EQ(viewer.viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(chosen.isEmpty());

    viewer.links().setHint(QStringLiteral("Duplo clique: ver os lançamentos"));
    mouse(QEvent::MouseMove, line(4));
    EXPECT_EQ(viewer.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(viewer.links().status(), "Duplo clique: ver os lançamentos");
    mouse(QEvent::MouseMove, line(5)); // a line without keys
    EXPECT_EQ(viewer.viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(viewer.links().status(), "");

    mouse(QEvent::MouseButtonDblClick, line(5));
    EXPECT_TRUE(chosen.isEmpty());
    mouse(QEvent::MouseButtonDblClick, line(4));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toMap(), QVariantMap({{"ID", qint64(4)}}));
    EXPECT_EQ(currentId(), 4); // and the cursor stays on it
}

// Down and Up walk the marked lines, on to the next or previous page at either end; Enter
// chooses the line under the cursor.
TEST_F(ReportLinksTest, ArrowsMoveALineCursorFromPageToPageAndEnterChooses) {
    viewer.links().setHint(QStringLiteral("Duplo clique: ver os lançamentos"));
    QSignalSpy chosen(&viewer.links(), &ReportLinks::activated);
    key(Qt::Key_Down);
    EXPECT_EQ(currentId(), 2);
    key(Qt::Key_Up); // nothing before the first line of the report
    EXPECT_EQ(currentId(), 2);
    EXPECT_EQ(viewer.currentPage(), 1);
    for (int i = 0; i < 35; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_EQ(currentId(), 72);
    key(Qt::Key_Up);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(currentId(), 70);
    EXPECT_EQ(viewer.links().status(), "Duplo clique: ver os lançamentos");
    key(Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toMap().value("ID").toLongLong(), 70);
}

// A script names the line by its text: the first marked line holding it, on whatever page.
TEST_F(ReportLinksTest, FindsTheFirstMarkedLineThatHoldsAText) {
    viewer.links().setHint(QStringLiteral("Duplo clique: ver os lançamentos"));
    ASSERT_TRUE(viewer.links().find(QStringLiteral("MATERIAL 500")));
    EXPECT_EQ(viewer.currentPage(), 8);
    EXPECT_EQ(currentId(), 500);
    EXPECT_EQ(viewer.links().text(viewer.links().current()), "Material 500");
    EXPECT_FALSE(viewer.links().find(QStringLiteral("Material 501"))); // an unmarked line
    EXPECT_FALSE(viewer.links().find(QStringLiteral("Inexistente")));
}
