/*
 * Checks where page breaks fall, on a paper small enough to work out by hand. FlowReport sets it
 * up with 5 mm detail lines in a 75 mm body and a 5 mm header and footer around each family. A
 * family of n rows that stays on one page therefore takes 5 + 5n + 5 mm, and the row counts in the
 * tests decide how much space is left below it. Rows are numbered within their family, so a name
 * such as B14 tells which line a page starts with.
 */
#include "EngineFixture.h"
#include "platform/report/Band.h"
#include "platform/report/DBMemo.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/SystemVariable.h"

using namespace platform::report;

namespace {
// A small paper: body from 15 to 90 mm (75 mm), page footer from 90 to 95 mm.
constexpr double kBodyTop = 15;
// The paper's 100 mm less the 5 mm margin and the 5 mm footer; the body starts at 5 + 10 = 15.
// Both constants have to follow the sizes set in FlowReport.
constexpr double kFooterTop = 90;

struct FlowReport {
    explicit FlowReport(platform::db::Query* query) : pipeline(&report, query) {
        Paper paper;
        paper.height = 100;
        paper.marginLeft = paper.marginTop = paper.marginRight = paper.marginBottom = 5;
        report.setPaper(paper);
        report.setPipeline(&pipeline);
        report.pageHeader()->setHeight(10);
        report.pageHeader()
            ->add<Label>(QString(), QStringLiteral("Cabeçalho"))
            ->setGeometry(0, 0, 40, 4);
        report.pageFooter()->setHeight(5);
        report.pageFooter()
            ->add<Label>(QString(), QStringLiteral("Página:"))
            ->setGeometry(100, 0, 15, 4);
        auto* number = report.pageFooter()->add<SystemVariable>(QStringLiteral("ppPage"));
        number->setGeometry(120, 0, 10, 4);
        total = report.pageFooter()->add<SystemVariable>(QStringLiteral("ppPages"),
                                                         SystemVariable::Kind::PageCount);
        total->setGeometry(140, 0, 10, 4);

        family = report.addGroup(QStringLiteral("ppGroup"), QStringLiteral("FAMILIA"));
        family->header()->setHeight(5);
        family->header()
            ->add<Label>(QString(), QStringLiteral("Família:"))
            ->setGeometry(0, 0.5, 15, 4);
        family->header()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("FAMILIA"))
            ->setGeometry(20, 0.5, 20, 4);
        family->footer()->setHeight(5);
        family->footer()->add<Label>(QString(), QStringLiteral("Fim"))->setGeometry(0, 0.5, 15, 4);

        report.detail()->setHeight(5);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(10, 0.5, 30, 4);
    }

    Report report;
    Pipeline pipeline;
    Group* family = nullptr;
    SystemVariable* total = nullptr;
};

// The tolerance keeps texts placed exactly at 90 mm on the footer's side despite rounding.
bool isFooterText(const TextItem& item) {
    return item.y >= kFooterTop - 1e-3;
}
} // namespace

class PageFlowTest : public EngineFixture {
protected:
    // Names start from 0 in each call, A0, A1 and so on, while the IDs carry on from the rows
    // before, so families are read in the order they were added.
    void addFamily(const char* familia, int rows) {
        for (int i = 0; i < rows; ++i)
            add(familia, "", QStringLiteral("%1%2").arg(familia).arg(i).toUtf8().constData(), 1, 1);
    }
};

TEST_F(PageFlowTest, KeptTogetherGroupMovesToTheNextPageWhenItFitsThere) {
    addFamily("A", 10); // 60 mm: page 1 from 15 to 75
    addFamily("B", 4);  // 30 mm: does not fit the 15 mm left, fits a page
    addFamily("C", 20); // 110 mm: longer than a page, printed where it falls
    FlowReport flow(query.get());
    flow.family->setKeepTogether(true);

    const auto pages = generate(flow.report);

    ASSERT_EQ(pages.size(), 3u);
    // mid(1, 2) skips the page header's line.
    EXPECT_EQ(lines(pages[0]).mid(1, 2), (QStringList{"Família: | A", "A0"}));
    EXPECT_EQ(lines(pages[0]).filter("B").size(), 0);
    EXPECT_NEAR(only(pages[1], "B").y, kBodyTop + 0.5, 1e-3);
    // C starts right after B's footer, on the same page, and continues on the next.
    EXPECT_NEAR(only(pages[1], "C").y, kBodyTop + 30 + 0.5, 1e-3);
    // Page 2 has 45 mm left for C, enough for its header and C0 to C7; page 3 repeats the header
    // and takes C8 to C19.
    EXPECT_EQ(pages[2].find("C19").size(), 1u);

    flow.family->setKeepTogether(false);
    const auto loose = generate(flow.report);
    // find matches a whole text, so the lines B0 and B1, which also fit in the 15 mm left, aren't
    // counted.
    EXPECT_EQ(loose[0].find("B").size(), 1u); // without it, B's header stays on page 1
}

// A header never ends a page: it moves on with its first line. A page that continues a group
// starts with the group's header again.
TEST_F(PageFlowTest, GroupHeadersStayWithTheirLinesAndRepeatOnContinuationPages) {
    addFamily("A", 12); // 5 + 60 + 5 mm: page 1 filled down to 85 mm, room for a header alone
    addFamily("B", 20); // 105 mm: from page 2 onto page 3
    FlowReport flow(query.get());

    const auto pages = generate(flow.report);

    ASSERT_EQ(pages.size(), 3u);
    const QStringList first = lines(pages[0], kBodyTop, kFooterTop);
    EXPECT_EQ(first.last(), "Fim");
    EXPECT_EQ(first.filter("B").size(), 0);
    const QStringList second = lines(pages[1], kBodyTop, kFooterTop);
    EXPECT_EQ(second.mid(0, 2), (QStringList{"Família: | B", "B0"}));
    const QStringList third = lines(pages[2], kBodyTop, kFooterTop);
    // Page 2 holds the header and (75 - 5) / 5 = 14 lines, B0 to B13, so page 3 goes on with B14
    // below the repeated header.
    EXPECT_EQ(third.mid(0, 2), (QStringList{"Família: | B", "B14"}));
    EXPECT_EQ(third.last(), "Fim");
    EXPECT_NEAR(only(pages[2], "B14").y, kBodyTop + 5 + 0.5, 1e-3);
}

TEST_F(PageFlowTest, PageFooterOnEveryPageAndNothingOverlapsIt) {
    // Below a header a page takes 14 lines. A runs over three pages as 14 + 14 + 12; after its
    // footer only 5 mm are left, too little for B's header with a line, so B takes three more as
    // 14 + 14 + 5.
    addFamily("A", 40);
    addFamily("B", 33);
    FlowReport flow(query.get());
    flow.report.setPasses(2);

    const auto pages = generate(flow.report);

    ASSERT_GT(pages.size(), 4u);
    QStringList materials;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        EXPECT_EQ(page.number, int(i) + 1);
        EXPECT_NEAR(only(page, "Página:").y, kFooterTop, 1e-3);
        // Two passes: every page knows the page count.
        EXPECT_EQ(lines(page).last(),
                  QStringLiteral("Página: | %1 | %2").arg(i + 1).arg(pages.size()));
        EXPECT_NEAR(only(page, "Cabeçalho").y, 5, 1e-3);
        for (const TextItem& item : page.texts) {
            if (isFooterText(item))
                continue;
            EXPECT_LE(item.y + item.height, kFooterTop + 1e-3) << item.text.toStdString();
            // The length test drops the bare A or B of the group headers, which would otherwise be
            // collected as rows.
            if (item.text.size() > 1 && (item.text[0] == 'A' || item.text[0] == 'B'))
                materials << item.text;
        }
    }
    ASSERT_EQ(materials.size(), 73); // every row once, in order
    EXPECT_EQ(materials.first(), "A0");
    EXPECT_EQ(materials.last(), "B32");
}

TEST_F(PageFlowTest, EmptyPipelineGivesOneBlankPage) {
    FlowReport flow(query.get());
    int started = 0;
    flow.report.beforePrint = [&](Report&) { ++started; };
    // The same report runs once with one pass and once with two; an event per pass would count
    // three, against the two expected below.
    for (int passes : {1, 2}) {
        flow.report.setPasses(passes);
        const auto pages = generate(flow.report);
        ASSERT_EQ(pages.size(), 1u);
        // Holds although the page header and footer have labels: without rows they aren't printed
        // either.
        EXPECT_TRUE(pages[0].isBlank());
        EXPECT_EQ(pages[0].number, 1);
        EXPECT_DOUBLE_EQ(pages[0].height, 100);
    }
    EXPECT_EQ(started, 2); // once per generation, not per pass
}

TEST_F(PageFlowTest, MemoWrapsOnWordsAndStretchesItsBand) {
    const QString text = QStringLiteral(
        "A conta contábil do centro de custo não está cadastrada no plano de contas unificado "
        "da empresa para o exercício corrente");
    add("A", "", "m1", 1, 1, text.toUtf8().constData());
    add("A", "", "m2", 1, 1, "curta");
    FlowReport flow(query.get());
    auto* memo = flow.report.detail()->add<DBMemo>(QStringLiteral("ppDBMemo1"), &flow.pipeline,
                                                   QStringLiteral("DESCRICAO"));
    memo->setGeometry(50, 0.5, 40, 4);

    const Page page = generate(flow.report).at(0);

    std::vector<const TextItem*> memoLines;
    // No other element of this report sits 50 mm from the margin, so x alone picks out the memo's
    // lines, those of both rows.
    for (const TextItem& item : page.texts)
        if (std::abs(item.x - (5 + 50)) < 1e-3)
            memoLines.push_back(&item);
    ASSERT_GE(memoLines.size(), 4u);
    QStringList words;
    // The last entry is the second row's memo, so the loop stops before it; the y check still
    // compares the first memo's last line with it.
    for (std::size_t i = 0; i < memoLines.size() - 1; ++i) {
        EXPECT_LE(memoLines[i]->width, 40 + 1e-3);
        EXPECT_GT(memoLines[i + 1]->y, memoLines[i]->y);
        words << memoLines[i]->text;
    }
    EXPECT_EQ(words.join(' '), text.left(words.join(' ').size())); // nothing lost, split on blanks
    EXPECT_EQ(memoLines.back()->text, "curta");
    // The next row starts below the band, grown by what the memo needs beyond its 4 mm.
    const double needed = double(memoLines.size() - 1) * memoLines[0]->height;
    // m2 and the memo's first line both sit 0.5 below their band's top, so the distance between
    // them is the first band's height. If the memo took four lines of 3 mm, it would need 12, grow
    // the band by 8 and put m2 13 mm down.
    EXPECT_NEAR(only(page, "m2").y, memoLines[0]->y + 5 + (needed - 4), 1e-3);
}

TEST_F(PageFlowTest, MemoTallerThanAPageContinuesOnTheNextPages) {
    // All the words go into the memo of a single row, so each later page has to continue that same
    // band.
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    add("A", "", "m1", 1, 1, words.join(' ').toUtf8().constData());
    FlowReport flow(query.get());
    flow.report.detail()
        ->add<DBMemo>(QString(), &flow.pipeline, QStringLiteral("DESCRICAO"))
        ->setGeometry(50, 0.5, 25, 4);

    const auto pages = generate(flow.report);

    ASSERT_GE(pages.size(), 2u);
    QStringList printed;
    for (const Page& page : pages)
        for (const TextItem& item : page.texts) {
            if (item.text.startsWith("palavra")) {
                // Splitting the lines back into words and comparing the full list shows a word
                // that is lost, repeated or out of order at a page break.
                printed << item.text.split(' ');
                EXPECT_LE(item.y + item.height, kFooterTop + 1e-3);
            }
        }
    EXPECT_EQ(printed, words);
}
