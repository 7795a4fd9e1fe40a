/*
 * Runs small reports through the page generator and checks the texts, pictures, lines and
 * rectangles that land on the page. Each test fills the MOV table, puts elements on the detail
 * band, generates, and reads positions back from the Page. Those are millimetres from the paper's
 * edge, so an element's own left or top comes back with the 6.35 mm margin added. Rows have to be
 * in the table before the run, which is when the query is read.
 */
#include "EngineFixture.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/FontRegistry.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Line.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Shape.h"
#include "platform/report/SystemVariable.h"

using namespace platform::report;

class ElementTest : public EngineFixture {
protected:
    // The base set-up has to run first: it creates the query that the pipeline is given here. The
    // 5 mm detail band then prints once per row of MOV.
    void SetUp() override {
        EngineFixture::SetUp();
        report.setPipeline(&pipeline);
        pipeline.setDataSet(query.get());
        report.detail()->setHeight(5);
    }

    Report report;
    // Takes the report's address, so it has to stay declared after report, which is then built
    // first and destroyed last.
    Pipeline pipeline{&report};
};

TEST_F(ElementTest, AutoSizedLabelsGrowAwayFromTheirAnchoredEdge) {
    add("A", "", "m1", 1, 1);
    auto* right = report.detail()->add<Label>(QStringLiteral("ppTitle"), QStringLiteral("-"));
    // The box's right edge is 150 + 44.7 = 194.7. With right alignment that edge is the anchor, so
    // a caption wider than 44.7 mm moves the label's left side instead.
    right->setGeometry(150, 0, 44.7, 6);
    right->setAlignment(Qt::AlignRight);
    right->setAutoSize(true);
    right->setFont(Font{QStringLiteral("Arial"), 16, true});
    auto* left = report.detail()->add<Label>(QStringLiteral("lblFamilia"), QStringLiteral("-"));
    left->setGeometry(29.9, 0, 5, 3.2);
    left->setAutoSize(true);
    // Captions set at run time, by the report's event.
    report.beforePrint = [&](Report&) {
        // Auto size has to measure these texts, not the one-character captions the labels were
        // built with; the width checks below fail if the size is settled before the event runs.
        right->setCaption(QStringLiteral("Consumo por Objeto de Custo"));
        left->setCaption(QStringLiteral("(12) - Materiais de Escritório"));
    };

    const Page page = generate(report).at(0);

    const TextItem& title = only(page, "Consumo por Objeto de Custo");
    EXPECT_NEAR(title.right(), 6.35 + 194.7, 1e-3);
    EXPECT_GT(title.width, 60);
    EXPECT_EQ(title.font, FontRegistry::idOf(Font{QStringLiteral("Arial"), 16, true}));
    const TextItem& family = only(page, "(12) - Materiais de Escritório");
    EXPECT_NEAR(family.x, 6.35 + 29.9, 1e-3);
    EXPECT_GT(family.width, 5);
}

// Too wide for its box, a description is cut at the box's edge; a number or a date is never cut
// (it would read as another value) but prints whole in a smaller font on the same baseline.
TEST_F(ElementTest, DescriptionsAreCutNumbersAndDatesShrinkIntoTheirBox) {
    add("A", "", "uma descrição de material longa demais para a coluna", -1234567.5, 1);
    const Font font{QStringLiteral("Arial"), 8};
    auto* name = report.detail()->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"));
    // 20 mm holds only part of the 52-character description, and at size 8 the 8 mm box is too
    // narrow for -1.234.567,50 and the 10 mm box for the date, so all three fields overflow.
    name->setGeometry(20, 0, 20, 3.2);
    auto* number = report.detail()->add<DBText>(QString(), &pipeline, QStringLiteral("QUANTIDADE"));
    number->setGeometry(100, 0, 8, 3.2);
    number->setAlignment(Qt::AlignRight);
    number->setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    auto* date = report.detail()->add<DBText>(QString(), &pipeline, QStringLiteral("DATA"));
    date->setGeometry(120, 0, 10, 3.2);
    date->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

    const Page page = generate(report).at(0);

    ASSERT_EQ(page.texts.size(), 3u);
    const TextItem& cut = page.texts[0];
    // Compares just the first ten characters, so the test doesn't depend on where exactly the cut
    // falls.
    EXPECT_TRUE(QStringLiteral("uma descrição de material").startsWith(cut.text.left(10)));
    EXPECT_LT(cut.text.size(), 40);
    EXPECT_LE(cut.width, 20 + 1e-3);
    EXPECT_NEAR(cut.x, 6.35 + 20, 1e-3);
    EXPECT_EQ(cut.font, FontRegistry::idOf(font));
    const TextItem& digits = page.texts[1];
    EXPECT_EQ(digits.text, "-1.234.567,50");
    EXPECT_NEAR(digits.right(), 6.35 + 108, 1e-3);
    EXPECT_GE(digits.x, 6.35 + 100 - 1e-3);
    // The font is smaller, yet the baseline has to equal the description's, so the shrunk text
    // starts lower in the box rather than at the same top.
    EXPECT_LT(FontRegistry::font(digits.font).size, 8);
    EXPECT_NEAR(baseline(digits), baseline(cut), 1e-3);
    const TextItem& day = page.texts[2];
    EXPECT_EQ(day.text, "15/03/2024");
    EXPECT_NEAR(day.x, 6.35 + 120, 1e-3);
    EXPECT_LE(day.right(), 6.35 + 130 + 1e-3);
    EXPECT_LT(FontRegistry::font(day.font).size, 8);
}

TEST_F(ElementTest, FieldsPrintTheirDefaultTextsAndNullsPrintNothing) {
    add("A", "", "m1", 1, 1);
    // Every column but ID is null in this row, so it prints no text at all and the page shows a
    // single line. A field the query doesn't have, NAO_EXISTE below, prints empty too and doesn't
    // stop the run.
    exec("INSERT INTO MOV(ID, MATERIAL) VALUES(2, NULL)");
    report.detail()
        ->add<DBText>(QString(), &pipeline, QStringLiteral("DATA"))
        ->setGeometry(0, 0, 30, 3);
    report.detail()
        ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
        ->setGeometry(40, 0, 30, 3);
    report.detail()
        ->add<DBText>(QString(), &pipeline, QStringLiteral("NAO_EXISTE"))
        ->setGeometry(80, 0, 30, 3);

    const Page page = generate(report).at(0);

    EXPECT_EQ(lines(page), (QStringList{"15/03/2024 | m1"}));
}

TEST_F(ElementTest, BandEventsRunEachTimeTheBandPrints) {
    add("A", "", "m1", 1, 1);
    add("A", "", "m2", 1, 1);
    auto* caption = report.detail()->add<Label>(QStringLiteral("ppLabel156"), QStringLiteral("-"));
    caption->setGeometry(0, 0, 40, 3);
    int printed = 0;
    report.detail()->beforePrint = [&](Band& band) {
        ++printed;
        band.findChild<Label*>(QStringLiteral("ppLabel156"))
            ->setCaption(printed == 1 ? QStringLiteral("Conta Contábil")
                                      : QStringLiteral("Código Empenho"));
    };

    const Page page = generate(report).at(0);

    EXPECT_EQ(printed, 2);
    EXPECT_EQ(lines(page), (QStringList{"Conta Contábil", "Código Empenho"}));
}

TEST_F(ElementTest, SystemVariablesPicturesLinesAndShapes) {
    add("A", "", "m1", 1, 1);
    Band* band = report.detail();
    band->setHeight(20);
    auto* when = band->add<SystemVariable>(QString(), SystemVariable::Kind::PrintDateTime);
    when->setGeometry(0, 0, 30, 3);
    auto* page = band->add<SystemVariable>(QString(), SystemVariable::Kind::PageNumber);
    page->setGeometry(40, 0, 10, 3);
    // 200 x 50 pixels is a 4:1 picture, while its 42.9 x 14.8 box is about 2.9:1, so stretching
    // with and without the proportions gives different sizes.
    QImage logo(200, 50, QImage::Format_RGB32);
    logo.fill(Qt::red);
    auto* stretched = band->add<Image>(QStringLiteral("ppImage1"));
    stretched->setGeometry(1.1, 1.6, 42.9, 14.8);
    stretched->setPicture(logo);
    stretched->setStretch(true);
    stretched->setCenter(true);
    auto* rule = band->add<Line>(QString());
    rule->setGeometry(0, 17.5, 197.3, 1);
    auto* bottom = band->add<Line>(QString());
    // A Bottom line is drawn at the lower edge of its box, 0 + 19, while the one above, left at
    // its default position, is drawn at its top, 17.5.
    bottom->setGeometry(0, 0, 197.3, 19);
    bottom->setPosition(Line::Position::Bottom);
    auto* box = band->add<Shape>(QString());
    box->setGeometry(187.1, 2, 10.5, 2.1);
    box->setBrushColor(QColor(192, 192, 192));
    box->setPenWeight(0);
    auto* code = band->add<Label>(QString(), QStringLiteral("SUP051"));
    code->setGeometry(187.1, 2, 10.5, 2.1);
    code->setBackground(QColor(192, 192, 192));

    PageGenerator generator(report);
    // The generator is kept in a variable because the expected stamp is read from it; asking the
    // clock again could cross a minute.
    const Page out = *generator.next();

    const QString stamp = generator.printDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    EXPECT_EQ(lines(out), (QStringList{stamp + " | 1", "SUP051"}));
    ASSERT_EQ(out.pictures.size(), 1u);
    EXPECT_NEAR(out.pictures[0].x, 6.35 + 1.1, 1e-3);
    EXPECT_NEAR(out.pictures[0].y, 6.35 + 1.6, 1e-3);
    EXPECT_NEAR(out.pictures[0].width, 42.9, 1e-3); // stretched without keeping proportions
    EXPECT_NEAR(out.pictures[0].height, 14.8, 1e-3);
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_NEAR(out.lines[0].y1, 6.35 + 17.5, 1e-3);
    EXPECT_NEAR(out.lines[0].x2 - out.lines[0].x1, 197.3, 1e-3);
    EXPECT_FLOAT_EQ(out.lines[0].weight, 0.75f);
    EXPECT_NEAR(out.lines[1].y1, 6.35 + 19, 1e-3);
    ASSERT_EQ(out.rects.size(), 2u); // the shape and the label's background, under the text
    EXPECT_EQ(out.rects[0].fill, QColor(192, 192, 192).rgba());
    EXPECT_EQ(out.rects[0].pen, 0u);

    // Fitting 4:1 into this box makes the width the limit: 42.9 wide and 42.9 / 4 = 10.7 high. The
    // x check holds the picture's middle to the box's middle, 6.35 + 1.1 + 21.45 = 28.9.
    stretched->setMaintainAspectRatio(true);
    const Page kept = generate(report).at(0);
    EXPECT_NEAR(kept.pictures[0].width / kept.pictures[0].height, 4.0, 1e-3);
    EXPECT_NEAR(kept.pictures[0].x + kept.pictures[0].width / 2, 6.35 + 1.1 + 42.9 / 2, 1e-3);
}
