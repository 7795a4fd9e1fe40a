/*
 * Runs one grouped report over 3000 rows in three set-ups and checks how many rows the query holds
 * during each. bandPrinted samples the held rows as the bands print, and the lines of each run's
 * first two pages are collected for comparison at the end. The runs share the fixture's query, so
 * it is closed after each one.
 */
#include "EngineFixture.h"
#include "platform/db/DataSource.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Pipeline.h"
#include "platform/report/SystemVariable.h"

#include <algorithm>

using namespace platform::report;

namespace {
class ForwardReadingTest : public EngineFixture {};

struct Case {
    const char* name;
    int passes;
    bool pageCount;
    bool watched;
    bool forwardOnly;
};
} // namespace

// A one-pass run reads its query forward only, holding the rows its groups look ahead at; a run
// that counts pages first, or a query a grid shows, keeps every row. The pages are the same.
TEST_F(ForwardReadingTest, OnePassRunsReadForwardOnlyWhereNothingElseNeedsTheRows) {
    // 3000 rows in families of 37 give 82 groups, the last of 3 rows. Keeping a family together
    // means looking ahead over its rows, well under the limit of 100 held rows checked below.
    for (int i = 0; i < 3000; ++i)
        add(QByteArray::number(i / 37).constData(), "", QByteArray::number(i).constData(), 1, 1);
    const Case runs[] = {{"one pass", 1, false, false, true},
                         {"two passes, page count printed", 2, true, false, false},
                         {"shown in a grid", 1, false, true, false}};
    std::vector<QStringList> firstPages;
    for (const Case& run : runs) {
        SCOPED_TRACE(run.name);
        Report report;
        Pipeline pipeline(&report, query.get());
        report.setPipeline(&pipeline);
        report.setPasses(run.passes);
        if (run.pageCount)
            report.pageFooter()
                ->add<SystemVariable>(QString(), SystemVariable::Kind::PageCount)
                ->setGeometry(100, 0, 10, 4);
        Group* family = report.addGroup(QStringLiteral("ppGroup"), QStringLiteral("FAMILIA"));
        family->setKeepTogether(true);
        family->header()->setHeight(5);
        family->header()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("FAMILIA"))
            ->setGeometry(0, 0.5, 20, 4);
        report.detail()->setHeight(5);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(10, 0.5, 30, 4);
        platform::db::DataSource grid;
        grid.onDataChange = [](platform::db::DataSource&) {};
        // Only the watched run gives the data source the query; the change handler alone, with no
        // data set, doesn't make the query count as shown.
        grid.setDataSet(run.watched ? query.get() : nullptr);

        int mostHeld = 0;
        PageGenerator generator(report);
        generator.bandPrinted = [&](const Band&, const RenderContext&) {
            mostHeld = std::max(mostHeld, query->heldRows());
        };
        int pages = 0;
        while (auto page = generator.next())
            if (++pages <= 2)
                firstPages.push_back(lines(*page));
        // After the run, a first held row above 0 shows that earlier rows were let go.
        EXPECT_EQ(query->firstHeldRow() > 0, run.forwardOnly);
        EXPECT_EQ(mostHeld < 100, run.forwardOnly) << mostHeld;
        // Forward-only reading belongs to the run and has to be undone when it ends.
        EXPECT_FALSE(query->forwardOnly());
        query->close();
    }
    // Page 1 and 2 of the one-pass runs, forward only or not.
    ASSERT_EQ(firstPages.size(), 6u);
    // Each run left two pages: 0 and 1 are the one-pass run's, 4 and 5 the grid's. 2 and 3 also
    // print a page count, so they aren't compared.
    EXPECT_EQ(firstPages[0], firstPages[4]);
    EXPECT_EQ(firstPages[1], firstPages[5]);
}
