#include "LayoutFixture.h"
#include "platform/report/Band.h"
#include "platform/report/SystemVariable.h"

using namespace platform::report;

namespace {
constexpr double M = LayoutFixture::kMargin;
constexpr double kFooterTop = 297 - M - 8.2;
constexpr double kPageCountLeft = 150;

// Every item of the pages as text, in drawing order, leaving out the page count printed at
// kPageCountLeft in the footer.
QStringList items(const std::vector<Page>& pages) {
    QStringList out;
    for (const Page& page : pages) {
        out << QStringLiteral("page %1").arg(page.number);
        for (const RectItem& r : page.rects)
            out << QStringLiteral("R %1 %2 %3 %4 %5")
                       .arg(r.x)
                       .arg(r.y)
                       .arg(r.width)
                       .arg(r.height)
                       .arg(r.fill);
        for (const PictureItem& p : page.pictures)
            out << QStringLiteral("P %1 %2 %3 %4").arg(p.x).arg(p.y).arg(p.width).arg(p.height);
        for (const LineItem& l : page.lines)
            out << QStringLiteral("L %1 %2 %3 %4").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2);
        for (const TextItem& t : page.texts)
            if (t.y < kFooterTop || std::abs(t.x - (M + kPageCountLeft)) > 1e-3)
                out << QStringLiteral("T %1 %2 %3 %4 %5")
                           .arg(t.x)
                           .arg(t.y)
                           .arg(t.font)
                           .arg(t.width)
                           .arg(t.text);
    }
    return out;
}
} // namespace

class AnalyticLayoutsTest : public LayoutFixture {
protected:
    void addDocuments(const char* tipo, const char* descTipo, int count, double sign,
                      int familia = 1) {
        for (int i = 0; i < count; ++i) {
            const QByteArray document = QByteArray::number(100000 + lastId);
            add({.familia = familia == 1 ? "1 - MATERIAIS ELÉTRICOS" : "2 - FERRAMENTAS",
                 .objeto = "101 - MANUTENÇÃO",
                 .codigoObjeto = 101,
                 .codigoFamilia = familia,
                 .codigoMaterial = 5001,
                 .material = "CABO FLEXÍVEL",
                 .unidade = "M",
                 .quantidade = sign,
                 .valor = 2.5 * sign,
                 .unitario = 2.5,
                 .tipo = tipo,
                 .descTipo = descTipo,
                 .documento = document.constData(),
                 .usuario = "JOAO",
                 .codigoEmpenho = 300,
                 .empenho = "MANUTENÇÃO PREDIAL"});
        }
    }

    // The run's handler of the movement-kind header, for a company without the unified chart.
    void captionCommitmentColumn(const char* band, const char* label) {
        component<Band>(band)->beforePrint = [this, label](Band&) {
            ++kindHeaders;
            component(label)->setCaption(QStringLiteral("Código Empenho"));
        };
    }

    int kindHeaders = 0;
};

TEST_F(AnalyticLayoutsTest, FamilyAnalyticKeepsAMovementKindOnOnePage) {
    addDocuments("R", "REQUISIÇÃO", 50, 1); // fills page 1 down to 37.3 mm from its end
    addDocuments("D", "DEVOLUÇÃO", 10, -1); // 43.4 mm: moves whole to page 2
    captionCommitmentColumn("ppGroupHeaderBand11", "ppLabel156");

    const auto pages = generate(layout("ppReport_FAnalitico"));

    ASSERT_EQ(pages.size(), 2u);
    const QString captions = "Data | Documento | Usuário | Código | Material | Und | Código | "
                             "Código Empenho | Quantidade | Vlr. Unitário | Valor";
    const QStringList first = lines(pages[0], M + 52.9, kFooterTop);
    ASSERT_EQ(first.size(), 54);
    EXPECT_EQ(first.mid(0, 4),
              (QStringList{"Família: | 1 - MATERIAIS ELÉTRICOS", "Objeto Custo: | 101 - MANUTENÇÃO",
                           "Tipo: | REQUISIÇÃO", captions}));
    EXPECT_EQ(first[4].toStdString(),
              std::string("15/03/2024 | 100000 | JOAO | 5001 | CABO FLEXÍVEL | M | 300 | "
                          "MANUTENÇÃO PREDIAL | 1,00 | 2,500 | 2,50"));
    // Page 2 continues the family and the cost object: their headers come first again.
    const QStringList second = lines(pages[1], M + 52.9, kFooterTop);
    EXPECT_EQ(second.mid(0, 4),
              (QStringList{"Família: | 1 - MATERIAIS ELÉTRICOS", "Objeto Custo: | 101 - MANUTENÇÃO",
                           "Tipo: | DEVOLUÇÃO", captions}));
    EXPECT_EQ(second.mid(4).filter("DEVOLUÇÃO").size(), 0);
    EXPECT_EQ(second.mid(14),
              (QStringList{"40,00 | 100,00", "40,00 | 100,00", "Total | 40,00 | 100,00"}));
    EXPECT_EQ(kindHeaders, 2); // nothing prints the page count: a single pass

    const Page& page = pages[0];
    const double firstDetail = M + 52.9 + 5.0 + 9.5 + 11.4;
    // The date, a little wider than its column at 7 pt, prints whole in a smaller font.
    const TextItem& date = *page.find("15/03/2024")[0];
    EXPECT_NEAR(baseline(date),
                firstDetail + FontRegistry::ascent(FontRegistry::idOf(Font{"Arial", 7})), 1e-3);
    EXPECT_NEAR(date.right(), M + 0.8 + 11.9, 1e-3);
    EXPECT_GE(date.x, M + 0.8 - 1e-3);
    EXPECT_LT(FontRegistry::font(date.font).size, 7);
    EXPECT_NEAR(page.find("Data")[0]->x, M + 0.8, 1e-3); // left-aligned over its field
    EXPECT_EQ(page.find("Data")[0]->font, FontRegistry::idOf(Font{"Arial", 7, true}));
    EXPECT_NEAR(page.find("MANUTENÇÃO PREDIAL")[0]->x, M + 119.1, 1e-3);
    EXPECT_NEAR(page.find("2,500")[0]->right(), M + 164.3 + 14.0, 1e-3);
    EXPECT_NEAR(page.find("JOAO")[1]->y, firstDetail + 3.2, 1e-3);
    const TextItem& total = only(pages[1], "Total");
    EXPECT_EQ(total.font, FontRegistry::idOf(Font{"Arial", 7, true}));
}

// The family header that opens together with a movement kind kept on one page moves on with
// it: page 1 ends with the first family's total, not with a lone header.
TEST_F(AnalyticLayoutsTest, AHeaderMovesOnWithTheKindItOpens) {
    addDocuments("R", "REQUISIÇÃO", 50, 1);    // page 1 down to 32.8 mm from its end
    addDocuments("D", "DEVOLUÇÃO", 10, -1, 2); // 9.5 + 11.6 + 32 mm for the second family
    captionCommitmentColumn("ppGroupHeaderBand14", "ppLabel157");

    const auto pages = generate(layout("ppReport_OAnalitico"));

    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = lines(pages[0], M + 53.2, kFooterTop);
    EXPECT_EQ(first.filter("FERRAMENTAS").size(), 0);
    EXPECT_EQ(first.last(), "50,00 | 125,00");
    const QStringList second = lines(pages[1], M + 53.2, kFooterTop);
    EXPECT_EQ(second.mid(0, 3), (QStringList{"Objeto Custo: | 101 - MANUTENÇÃO",
                                             "Família: | 2 - FERRAMENTAS", "Tipo: | DEVOLUÇÃO"}));
}

TEST_F(AnalyticLayoutsTest, CostObjectAnalyticGroupsByCostObjectFamilyAndKind) {
    addDocuments("R", "REQUISIÇÃO", 2, 1);
    addDocuments("D", "DEVOLUÇÃO", 1, -1);
    captionCommitmentColumn("ppGroupHeaderBand14", "ppLabel157");

    const Page page = generate(layout("ppReport_OAnalitico")).at(0);

    const QString captions = "Data | Documento | Usuário | Código | Material | Und | Código | "
                             "Código Empenho | Quantidade | Vlr. Unitário | Valor";
    const QStringList body = lines(page, M + 53.2, kFooterTop);
    ASSERT_EQ(body.size(), 12);
    EXPECT_EQ(body[0], "Objeto Custo: | 101 - MANUTENÇÃO");
    EXPECT_EQ(body[1], "Família: | 1 - MATERIAIS ELÉTRICOS");
    EXPECT_EQ(body.mid(2, 2), (QStringList{"Tipo: | REQUISIÇÃO", captions}));
    EXPECT_EQ(body.mid(6, 3),
              (QStringList{"Tipo: | DEVOLUÇÃO", captions,
                           "15/03/2024 | 100002 | JOAO | 5001 | CABO FLEXÍVEL | "
                           "M | 300 | MANUTENÇÃO PREDIAL | -1,00 | 2,500 | -2,50"}));
    EXPECT_EQ(body.mid(9), (QStringList{"1,00 | 2,50", "1,00 | 2,50", "Total | 1,00 | 2,50"}));
    EXPECT_NEAR(page.find("15/03/2024")[0]->x, M + 1.1, 1e-3); // left-aligned in this layout
    EXPECT_EQ(only(page, "Consumo por Objeto de Custo - Analítico").font,
              FontRegistry::idOf(Font{"Arial", 16, true}));
}

// The analytic layouts are set for two passes, but only a page count needs the counting pass:
// without one, a single pass lays out the very same pages and page 1 comes before the whole
// query is read.
TEST_F(AnalyticLayoutsTest, OnePassGivesTheSamePagesAsTwo) {
    for (int i = 0; i < 6; ++i) {
        addDocuments("R", "REQUISIÇÃO", 37 + 11 * i, 1);
        addDocuments("D", "DEVOLUÇÃO", 5 + 7 * i, -1);
        addDocuments("A", "APLICAÇÃO DIRETA", 3 + 13 * i, 1);
    }
    for (const char* name : {"ppReport_FAnalitico", "ppReport_OAnalitico"}) {
        SCOPED_TRACE(name);
        Report& report = layout(name);
        ASSERT_EQ(report.passes(), 2);
        PageGenerator generator(report);
        ASSERT_TRUE(generator.next());
        EXPECT_LT(report.pipeline()->dataSet()->fetchedCount(), 200); // of 600 rows
        const std::vector<Page> onePass = generate(report);
        ASSERT_GT(onePass.size(), 8u);

        auto* count = report.pageFooter()->add<SystemVariable>(QStringLiteral("ppPages"),
                                                               SystemVariable::Kind::PageCount);
        count->setGeometry(kPageCountLeft, 0.8, 10, 3.2);
        const std::vector<Page> twoPasses = generate(report);
        delete count;

        const auto counts = twoPasses.front().find(QString::number(twoPasses.size()));
        ASSERT_FALSE(counts.empty()); // the counting pass ran: page 1 knows the count
        EXPECT_NEAR(counts.back()->x, M + kPageCountLeft, 1e-3);
        EXPECT_EQ(items(onePass), items(twoPasses));
    }
}
