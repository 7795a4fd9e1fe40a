#include "platform/report/PageFit.h"

#include "platform/report/PrintChoice.h"
#include "platform/report/PrintPaper.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::report::PageFit;
using platform::report::Paper;
using platform::report::PrintChoice;
using platform::report::PrintPaper;

// The A4 design on each paper: the area inside its margins scaled to the sheet's printable
// area (never above 100 %) and centred there.
TEST(PageFitTest, TheA4DesignFitsEachPaperCentredAndWhole) {
    struct Case {
        const char* paper;
        QPageLayout::Orientation orientation;
        QMarginsF printer; // the printer's own least margins, millimetres
        double scale;
    };
    const Paper a4;
    const double contentWidth = a4.width - a4.marginLeft - a4.marginRight;
    const double contentHeight = a4.height - a4.marginTop - a4.marginBottom;
    for (const Case& c : {
             Case{"a4", QPageLayout::Portrait, {}, 1.0},
             Case{"carta", QPageLayout::Portrait, {}, (279.4 - 12.7) / contentHeight},
             Case{"oficio", QPageLayout::Portrait, {}, 1.0},
             Case{"legal", QPageLayout::Portrait, {}, 1.0},
             Case{"a5", QPageLayout::Portrait, {}, (148.0 - 12.7) / contentWidth},
             Case{"a4", QPageLayout::Landscape, {}, (210.0 - 12.7) / contentHeight},
             Case{"a4", QPageLayout::Portrait, {10, 10, 10, 10}, (190.0) / contentWidth},
         }) {
        QPageLayout sheet = PrintPaper::sheet(PrintPaper::byKey(c.paper)->size, c.orientation);
        sheet.setMinimumMargins(c.printer);
        const PageFit fit = PageFit::of(a4, sheet);
        SCOPED_TRACE(c.paper);
        EXPECT_NEAR(fit.scale, c.scale, 1e-6);
        const QRectF printable = QRectF(QPointF(), fit.sheet)
                                     .marginsRemoved(QMarginsF(6.35, 6.35, 6.35, 6.35) | c.printer);
        const QRectF placed(fit.map({a4.marginLeft, a4.marginTop}),
                            fit.map({a4.width - a4.marginRight, a4.height - a4.marginBottom}));
        EXPECT_TRUE(printable.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(placed));
        EXPECT_NEAR(placed.center().x(), printable.center().x(), 1e-6);
        EXPECT_NEAR(placed.center().y(), printable.center().y(), 1e-6);
    }
    const PageFit same =
        PageFit::of(a4, PrintPaper::sheet(QPageSize(QPageSize::A4), QPageLayout::Portrait));
    EXPECT_NEAR(same.offset.x(), 0, 1e-9);
    EXPECT_NEAR(same.offset.y(), 0, 1e-9);
}

TEST(PageFitTest, PapersAreFoundByKeyAndSize) {
    EXPECT_EQ(PrintPaper::byKey(" Carta ")->name, QStringLiteral("Carta"));
    EXPECT_EQ(PrintPaper::byKey("oficio")->size.size(QPageSize::Millimeter), QSizeF(216, 330));
    EXPECT_FALSE(PrintPaper::byKey("b4"));
    EXPECT_EQ(PrintPaper::bySize(QPageSize(QPageSize::Letter))->key, QStringLiteral("carta"));
    EXPECT_FALSE(PrintPaper::bySize(QPageSize(QPageSize::B4)));
}

// The dialog's choice is offered again for the same report, and only for it; the user's own
// settings are never touched.
TEST(PrintChoiceTest, TheChoiceIsRememberedPerReport) {
    QSettings kept(QSettings::IniFormat, QSettings::UserScope, "Korva", "impressao");
    kept.clear();
    kept.sync();
    QPrinter chosen;
    chosen.setOutputFileName(QDir::temp().filePath("x.pdf"));
    chosen.setPageLayout(
        PrintPaper::sheet(PrintPaper::byKey("oficio")->size, QPageLayout::Landscape));
    chosen.setCopyCount(3);
    PrintChoice::remember(chosen, QStringLiteral("Consumo/1"));

    QPrinter next;
    PrintChoice::restore(next, QStringLiteral("Consumo/1"));
    EXPECT_EQ(PrintPaper::bySize(next.pageLayout().pageSize())->key, QStringLiteral("oficio"));
    EXPECT_EQ(next.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(next.copyCount(), 3);
    EXPECT_FALSE(PrintChoice::sheet(QStringLiteral("Outro")));
    // In the test run's own settings folder (see TestIsolation), never the user's.
    EXPECT_TRUE(kept.fileName().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
        << kept.fileName().toStdString();
    EXPECT_TRUE(kept.fileName().startsWith(qEnvironmentVariable("HOME")))
        << kept.fileName().toStdString();
    kept.clear();
}
