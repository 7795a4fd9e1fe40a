/*
 * Checks how groups, totals and page bands come out on the page, using the report that
 * GroupedReport builds with an object group inside a family group. Generating reads the rows in
 * order, opens and closes groups as FAMILIA or OBJETO changes, and feeds the running totals that
 * the footers and the summary print. RowCount joins in through the same reset and accumulate calls
 * as the built-in totals. Several tests compare whole lines, in which the texts of one row are
 * joined from left to right.
 */
#include "EngineFixture.h"
#include "platform/report/Band.h"
#include "platform/report/DBCalc.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/SheetCell.h"
#include "platform/report/SystemVariable.h"

using namespace platform::report;

namespace {
const QString kMoney = QStringLiteral("#,0.00;-#,0.00");

DBText* field(Band* band, Pipeline* pipeline, const QString& name, double left, double width,
              bool right = false) {
    auto* text = band->add<DBText>(QStringLiteral("txt") + name, pipeline, name);
    text->setGeometry(left, 0.5, width, 3.2);
    // right marks a numeric column: it brings the money format along with the alignment.
    if (right) {
        text->setAlignment(Qt::AlignRight);
        text->setDisplayFormat(kMoney);
    }
    return text;
}

void sums(Band* band, Pipeline* pipeline, Group* group) {
    // The lefts repeat those of the QUANTIDADE and VALOR detail fields, so the totals print under
    // their columns.
    for (auto [name, left] : {std::pair{"QUANTIDADE", 100.0}, std::pair{"VALOR", 140.0}}) {
        auto* sum = band->add<DBCalc>(QString(), pipeline, QString::fromLatin1(name));
        sum->setGeometry(left, 0.5, 30, 3.2);
        sum->setDisplayFormat(kMoney);
        // With a null group, as in the summary, no group resets the sum and it runs over the whole
        // report.
        sum->setResetGroup(group);
    }
}

Label* label(Band* band, const QString& caption, double left) {
    auto* label = band->add<Label>(QString(), caption);
    label->setGeometry(left, 0.5, 15, 3.2);
    label->setAutoSize(true);
    return label;
}

// Family and cost-object groups over the movements, with totals per group and for the report.
struct GroupedReport {
    // report is declared before pipeline, so it is already built when its address is handed over
    // here.
    explicit GroupedReport(platform::db::Query* query) : pipeline(&report, query) {
        report.setPipeline(&pipeline);
        report.pageHeader()->setHeight(10);
        label(report.pageHeader(), QStringLiteral("Relatório"), 0);
        report.pageFooter()->setHeight(5);
        label(report.pageFooter(), QStringLiteral("Página:"), 150);
        auto* number = report.pageFooter()->add<SystemVariable>(QStringLiteral("ppPage"));
        number->setGeometry(170, 0.5, 10, 3.2);

        // Groups nest in the order they are added, the first being the outermost. Swapping the two
        // addGroup calls would put the object's header around the family's.
        family = report.addGroup(QStringLiteral("ppGroupFamilia"), QStringLiteral("FAMILIA"));
        family->header()->setHeight(5);
        label(family->header(), QStringLiteral("Família:"), 0);
        field(family->header(), &pipeline, QStringLiteral("FAMILIA"), 20, 60);
        family->footer()->setHeight(5);
        sums(family->footer(), &pipeline, family);

        object = report.addGroup(QStringLiteral("ppGroupObjeto"), QStringLiteral("OBJETO"));
        object->header()->setHeight(5);
        label(object->header(), QStringLiteral("Objeto:"), 0);
        field(object->header(), &pipeline, QStringLiteral("OBJETO"), 20, 60);
        object->footer()->setHeight(4);
        sums(object->footer(), &pipeline, object);

        report.detail()->setHeight(4);
        field(report.detail(), &pipeline, QStringLiteral("MATERIAL"), 10, 60);
        field(report.detail(), &pipeline, QStringLiteral("QUANTIDADE"), 100, 30, true);
        field(report.detail(), &pipeline, QStringLiteral("VALOR"), 140, 30, true);

        report.summary()->setHeight(6);
        label(report.summary(), QStringLiteral("Total"), 0);
        sums(report.summary(), &pipeline, nullptr);
    }

    Report report;
    Pipeline pipeline;
    Group* family = nullptr;
    Group* object = nullptr;
};
} // namespace

namespace {
// A data-aware element the generator has never heard of: it counts the rows of its group.
class RowCount : public TextElement {
public:
    // Handing the band to TextElement is what places the element in it; the test calls new and
    // adds it nowhere else.
    RowCount(Band* band, Pipeline* pipeline, Group* group)
        : TextElement(band), m_pipeline(pipeline), m_group(group) {
        setGeometry(60, 0.5, 20, 3.2);
    }
    Pipeline* dataPipeline() const override { return m_pipeline; }
    bool accumulates() const override { return true; }
    // A null group resets every count. Otherwise just the counter of the opened group restarts: a
    // family's counter runs on when an object opens inside it, and a counter whose m_group is null
    // matches no opened group, so it counts the whole report.
    void resetTotal(const Group* opened) override {
        if (!opened || opened == m_group)
            m_count = 0;
    }
    void accumulate() override { ++m_count; }
    QString text(const RenderContext&) const override {
        return QStringLiteral("Linhas: %1").arg(m_count);
    }
    SheetCell sheetCell() const override { return SheetCell::numeric(m_count, QString()); }

private:
    Pipeline* m_pipeline;
    Group* m_group;
    int m_count = 0;
};
} // namespace

class GroupingTest : public EngineFixture {};

TEST_F(GroupingTest, ANewRunningTotalIsStartedResetAndFedWithoutTheGeneratorKnowingIt) {
    add("A", "A1", "m1", 1, 1);
    add("A", "A2", "m2", 1, 1);
    add("B", "B1", "m3", 1, 1);
    GroupedReport grouped(query.get());
    new RowCount(grouped.family->footer(), &grouped.pipeline, grouped.family);
    auto* all = new RowCount(grouped.report.summary(), &grouped.pipeline, nullptr);

    const QStringList shown = lines(generate(grouped.report).at(0));

    // Texts in a line go by their left edge: the counter at 60 comes after Total at 0 and before
    // the sums at 100 and 140. Family A counts 2 although its rows lie in two objects.
    EXPECT_EQ(shown.filter(QStringLiteral("Linhas:")),
              (QStringList{"Linhas: 2 | 2,00 | 2,00", "Linhas: 1 | 1,00 | 1,00",
                           "Total | Linhas: 3 | 3,00 | 3,00"}));
    // Read after the run: nothing resets the count once the last row is in, so it still stands at
    // 3.
    const SheetCell cell = SheetCell::of(*all, RenderContext{});
    EXPECT_TRUE(cell.isNumber);
    EXPECT_EQ(cell.number, 3);
    EXPECT_EQ(cell.text, QStringLiteral("Linhas: 3"));
}

TEST_F(GroupingTest, FootersInnermostFirstHeadersOutermostFirstWithSignedTotals) {
    // Object A1 gives 1 + 2 = 3 and 10.5 - 3.25 = 7.25. A2's 1000 and 1234.56 bring family A to
    // 1003 and 1241.81, and B's -5 and -7.1 bring the report to 998 and 1234.71.
    add("A", "A1", "m1", 1, 10.5);
    add("A", "A1", "m2", 2, -3.25);
    add("A", "A2", "m3", 1000, 1234.56);
    add("B", "B1", "m4", -5, -7.1); // a family of one line prints all its levels and totals
    GroupedReport grouped(query.get());

    const auto pages = generate(grouped.report);

    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(lines(pages[0]),
              (QStringList{"Relatório", "Família: | A", "Objeto: | A1", "m1 | 1,00 | 10,50",
                           "m2 | 2,00 | -3,25", "3,00 | 7,25", "Objeto: | A2",
                           "m3 | 1.000,00 | 1.234,56", "1.000,00 | 1.234,56", "1.003,00 | 1.241,81",
                           "Família: | B", "Objeto: | B1", "m4 | -5,00 | -7,10", "-5,00 | -7,10",
                           "-5,00 | -7,10", "Total | 998,00 | 1.234,71", "Página: | 1"}));
}

TEST_F(GroupingTest, BandsStackFromTheMarginsInMillimetres) {
    add("A", "A1", "m1", 1, 10.5);
    GroupedReport grouped(query.get());

    const Page page = generate(grouped.report).at(0);

    // Page header at the top margin, then family header (10), object header (5), detail (5).
    EXPECT_NEAR(only(page, "Relatório").y, 6.35 + 0.5, 1e-3);
    EXPECT_NEAR(only(page, "Família:").y, 16.35 + 0.5, 1e-3);
    EXPECT_NEAR(only(page, "Objeto:").y, 21.35 + 0.5, 1e-3);
    const TextItem& material = only(page, "m1");
    EXPECT_NEAR(material.y, 26.35 + 0.5, 1e-3);
    EXPECT_NEAR(material.x, 6.35 + 10, 1e-3);
    // Right-aligned numbers end at the right edge of their box.
    const auto values = page.find("10,50");
    ASSERT_EQ(values.size(), 4u); // detail, two group totals, grand total
    // The VALOR box starts at 140 and is 30 wide, so its right edge is 170 plus the margin. The
    // detail's text is the first match because its band prints before the totals.
    EXPECT_NEAR(values[0]->right(), 6.35 + 170, 1e-3);
    EXPECT_NEAR(values[0]->y, 26.35 + 0.5, 1e-3);
    // Page footer at the bottom margin.
    EXPECT_NEAR(only(page, "Página:").y, 297 - 6.35 - 5 + 0.5, 1e-3);
}

TEST_F(GroupingTest, GroupBreaksOnChangeOfValueNotOnSortOrder) {
    add("A", "X", "m1", 1, 1);
    add("B", "X", "m2", 1, 1); // outer break also breaks the inner group of equal value
    add("A", "X", "m3", 1, 1); // the same family again opens a new group
    GroupedReport grouped(query.get());

    const QStringList shown = lines(generate(grouped.report).at(0));

    EXPECT_EQ(shown.count("Família: | A"), 2);
    EXPECT_EQ(shown.count("Família: | B"), 1);
    EXPECT_EQ(shown.count("Objeto: | X"), 3);
    // count matches whole lines, so the detail lines, which start with their material, are left
    // out: three object footers and three family footers make 6.
    EXPECT_EQ(shown.count("1,00 | 1,00"), 6); // each object and family closes with its totals
}

TEST_F(GroupingTest, PipelineOpensAndClosesItsQueryAsSet) {
    add("A", "A1", "m1", 1, 1);
    GroupedReport grouped(query.get());

    // With the query closed and the pipeline told not to open it, the run finds no rows and gives
    // the single blank page of an empty report, even though MOV has a row.
    grouped.pipeline.setOpenDataSet(false);
    const auto notOpened = generate(grouped.report);
    ASSERT_EQ(notOpened.size(), 1u);
    EXPECT_TRUE(notOpened[0].isBlank());
    EXPECT_FALSE(query->active());

    grouped.pipeline.setOpenDataSet(true);
    grouped.pipeline.setCloseDataSet(false);
    EXPECT_FALSE(generate(grouped.report).at(0).isBlank());
    EXPECT_TRUE(query->active());

    // The query is still open from the run before; this run has to close it although it didn't
    // need to open it.
    grouped.pipeline.setCloseDataSet(true);
    generate(grouped.report);
    EXPECT_FALSE(query->active());
}
