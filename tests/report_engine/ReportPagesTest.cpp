#include "platform/report/ReportPages.h"

#include "EngineFixture.h"
#include "platform/report/ReportSearch.h"
#include "platform/ui/SilentAbort.h"

#include <climits>

using namespace platform::report;
using platform::ui::SilentAbort;

// The pages with no viewer at all: fifteen pages of a thousand lines, stopped by the reader as
// the generation reaches stopAt.
class ReportPagesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        thousandLines(report, pipeline);
        pages.setReport(&report);
        QObject::connect(&pages, &ReportPages::pageGenerated, &pages, [this](int number) {
            if (number == stopAt)
                pages.cancelGeneration();
        });
        pages.generate();
    }

    Report report;
    Pipeline pipeline{&report};
    ReportPages pages;
    int stopAt = 0;
};

// However the long work was asked for, a stop ends it the one way, SilentAbort; going to a page
// takes it as staying on the page shown.
TEST_F(ReportPagesTest, AStopEndsTheWorkWithSilentAbortAndPagingStaysPut) {
    ASSERT_EQ(pages.currentPage(), 1);
    stopAt = 3;
    EXPECT_THROW(pages.generateUpTo(INT_MAX), SilentAbort);
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_FALSE(pages.isGenerating());
    EXPECT_EQ(pages.status(), "Página 1 - gerando a página 4...");

    stopAt = 5;
    EXPECT_NO_THROW(pages.lastPage());
    EXPECT_EQ(pages.pageCount(), 5);
    EXPECT_EQ(pages.currentPage(), 1);

    ReportSearch search(pages);
    stopAt = 7;
    EXPECT_THROW(search.find(QStringLiteral("Material 999")), SilentAbort);
    EXPECT_EQ(search.count(), 0);

    ASSERT_TRUE(search.find(QStringLiteral("Material 999")));
    EXPECT_TRUE(pages.isFinished());
    EXPECT_EQ(search.status(), "1 de 1");
    EXPECT_EQ(pages.currentPage(), 15);
    ASSERT_EQ(pages.marks().size(), 1u);
    EXPECT_EQ(pages.currentMark(), 0);
}
