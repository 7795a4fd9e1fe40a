#include "LayoutFixture.h"
#include "platform/report/Band.h"
#include "platform/report/Image.h"
#include "platform/report/SystemVariable.h"
#include "report/LayoutSpec.h"

#include <stdexcept>

using namespace platform::report;

namespace {
constexpr double M = LayoutFixture::kMargin;
constexpr double kFooterTop = 297 - M - 8.2;

const char* const kCaptionsFOM = "Código | Material | Und | Quantidade | Valor Unitário | Valor";
} // namespace

class ConsumoLayoutsTest : public LayoutFixture {
protected:
    // Family first: a family with two cost objects (one of them returning more than it took)
    // and a family of a single line.
    void addFamilyRows() {
        const char* eletricos = "1 - MATERIAIS ELÉTRICOS";
        add({.familia = eletricos,
             .objeto = "101 - MANUTENÇÃO",
             .codigoObjeto = 101,
             .codigoFamilia = 1,
             .codigoMaterial = 5001,
             .material = "CABO FLEXÍVEL 2,5MM",
             .unidade = "M",
             .quantidade = 120,
             .valor = 358.8,
             .unitario = 2.99});
        add({.familia = eletricos,
             .objeto = "101 - MANUTENÇÃO",
             .codigoObjeto = 101,
             .codigoFamilia = 1,
             .codigoMaterial = 5002,
             .material = "DISJUNTOR 20A",
             .unidade = "UN",
             .quantidade = 4,
             .valor = 79.6,
             .unitario = 19.9});
        add({.familia = eletricos,
             .objeto = "102 - OBRAS",
             .codigoObjeto = 102,
             .codigoFamilia = 1,
             .codigoMaterial = 5001,
             .material = "CABO FLEXÍVEL 2,5MM",
             .unidade = "M",
             .quantidade = -20,
             .valor = -59.8,
             .unitario = 2.99});
        add({.familia = "2 - LIMPEZA",
             .objeto = "101 - MANUTENÇÃO",
             .codigoObjeto = 101,
             .codigoFamilia = 2,
             .codigoMaterial = 6001,
             .material = "DETERGENTE 5L",
             .unidade = "GL",
             .quantidade = 1234.5,
             .valor = 16543.21,
             .unitario = 13.401});
    }

    // What the report run sets before and while a layout prints.
    void fillRunTimeLabels(const char* familia, const char* usuario) {
        component(familia)->setCaption(QStringLiteral("(0) - <Todos>"));
        component(usuario)->setCaption(QStringLiteral("Usuário: KORVA"));
    }
};

TEST_F(ConsumoLayoutsTest, FamilyCostObjectMaterialPrintsGroupsTotalsAndSignedNumbers) {
    addFamilyRows();
    fillRunTimeLabels("lblFamilia4", "ppLabel8");
    empresa->moveTo(1);

    const auto pages = generate(layout("ppReport_FOM"));

    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    EXPECT_EQ(lines(page, M + 54.0, kFooterTop),
              (QStringList{
                  "Família: | 1 - MATERIAIS ELÉTRICOS", "Objeto Custo: | 101 - MANUTENÇÃO",
                  kCaptionsFOM, "5001 | CABO FLEXÍVEL 2,5MM | M | 120,00 | 2,990 | 358,80",
                  "5002 | DISJUNTOR 20A | UN | 4,00 | 19,900 | 79,60", "124,00 | 438,40",
                  "Objeto Custo: | 102 - OBRAS", kCaptionsFOM,
                  "5001 | CABO FLEXÍVEL 2,5MM | M | -20,00 | 2,990 | -59,80", "-20,00 | -59,80",
                  "104,00 | 378,60",
                  // a family of one line still prints all levels and both totals
                  "Família: | 2 - LIMPEZA", "Objeto Custo: | 101 - MANUTENÇÃO", kCaptionsFOM,
                  "6001 | DETERGENTE 5L | GL | 1.234,50 | 13,401 | 16.543,21",
                  "1.234,50 | 16.543,21", "1.234,50 | 16.543,21", "Total | 1.338,50 | 16.921,81"}));

    // Positions: bands stack under the 54 mm header; numbers end at their columns' edges.
    const double firstDetail = M + 54.0 + 5.0 + 10.8;
    const TextItem& quantity = only(page, "120,00");
    EXPECT_NEAR(quantity.y, firstDetail, 1e-3);
    EXPECT_NEAR(quantity.right(), M + 118.5 + 18.5, 1e-3);
    EXPECT_NEAR(page.find("2,990")[0]->right(), M + 139.4 + 24.9, 1e-3);
    EXPECT_NEAR(only(page, "5002").right(), M + 2.6 + 17.2, 1e-3);
    EXPECT_NEAR(only(page, "DISJUNTOR 20A").x, M + 20.6, 1e-3);
    EXPECT_NEAR(only(page, "DISJUNTOR 20A").y, firstDetail + 3.2, 1e-3);
    EXPECT_NEAR(page.find("Quantidade")[0]->right(), M + 137.1, 0.15);
    EXPECT_NEAR(page.find("Material")[0]->x, M + 20.6, 1e-3);
    const TextItem& familyTotal = only(page, "378,60");
    EXPECT_NEAR(familyTotal.right(), M + 167.7 + 26.7, 1e-3);
    EXPECT_EQ(familyTotal.font, FontRegistry::idOf(Font{"Arial", 8, true}));
    const TextItem& grandTotal = only(page, "16.921,81");
    EXPECT_NEAR(grandTotal.right(), M + 171.7 + 22.8, 1e-3);
    EXPECT_EQ(page.find("Família:").size(), 3u); // header caption and both group headers
}

TEST_F(ConsumoLayoutsTest, CommonHeaderAndFooter) {
    addFamilyRows();
    fillRunTimeLabels("lblFamilia4", "ppLabel8");
    component("lblMaterial4")->setCaption(QStringLiteral("(5001) - CABO FLEXÍVEL 2,5MM"));
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    component<Image>("ppImage1")->setPicture(logo);
    empresa->first(); // no company chosen

    PageGenerator generator(layout("ppReport_FOM"));
    const Page page = *generator.next();

    const TextItem& title = only(page, "Consumo por Objeto de Custo");
    EXPECT_NEAR(title.right(), M + 194.7, 1e-3);
    EXPECT_NEAR(title.y, M + 9.5, 1e-3);
    EXPECT_EQ(title.font, FontRegistry::idOf(Font{"Arial", 16, true}));
    const QStringList header = lines(page, M + 20, M + 52);
    EXPECT_EQ(header, (QStringList{"Empresa: |  <Todas>", "Período: | 01/03/2024 | a | 31/03/2024",
                                   "Família: | (0) - <Todos>", "Grupo: | -",
                                   "Material: | (5001) - CABO FLEXÍVEL 2,5MM",
                                   "Objetos de Custo: | -", "Almoxarifado: | -",
                                   "Valor Unitário Por: | -", "Materiais: | - | SUP051"}));
    const TextItem& empresaCaption = only(page, "Empresa:");
    EXPECT_NEAR(empresaCaption.right(), M + 29.1, 1e-3);
    EXPECT_NEAR(empresaCaption.y, M + 20.4, 1e-3);
    EXPECT_NEAR(only(page, " <Todas>").x, M + 29.9, 1e-3);
    EXPECT_NEAR(only(page, "a").x, M + 45.2, 1e-3);
    EXPECT_NEAR(only(page, "31/03/2024").x, M + 47.4, 1e-3);
    EXPECT_NEAR(only(page, "(5001) - CABO FLEXÍVEL 2,5MM").y, M + 34.1, 1e-3);
    // The code ends at the printable area's edge (at 187.1 its 10.5 mm would pass it).
    const TextItem& code = only(page, "SUP051");
    EXPECT_NEAR(code.right(), M + 197.3, 1e-3);
    EXPECT_NEAR(code.x, M + 187.1, 0.5);
    EXPECT_NEAR(code.y, M + 48.4, 1e-3);
    ASSERT_EQ(page.rects.size(), 1u); // the silver box under the code
    EXPECT_EQ(page.rects[0].fill, QColor(192, 192, 192).rgba());
    EXPECT_NEAR(page.rects[0].x, code.x, 1e-3);
    ASSERT_EQ(page.pictures.size(), 1u); // the logo, stretched to its box
    EXPECT_NEAR(page.pictures[0].x, M + 1.1, 1e-3);
    EXPECT_NEAR(page.pictures[0].y, M + 1.6, 1e-3);
    EXPECT_NEAR(page.pictures[0].width, 42.9, 1e-3);
    EXPECT_NEAR(page.pictures[0].height, 14.8, 1e-3);
    // Rules: 0.75 pt, full width 197.3 mm at 17.5 and at the bottom of the header.
    int fullRules = 0;
    for (const LineItem& line : page.lines) {
        EXPECT_FLOAT_EQ(line.weight, 0.75f);
        fullRules += std::abs(line.x2 - line.x1 - 197.3f) < 1e-3f;
    }
    EXPECT_GE(fullRules, 5); // header (2), captions (2 per object header), summary (2), footer

    const QString stamp = generator.printDateTime().toString("dd/MM/yyyy HH:mm");
    EXPECT_EQ(lines(page, kFooterTop),
              (QStringList{"VALDORIN Software | Usuário: KORVA | Emissão: | " + stamp +
                           " | Página: | 1"}));
    EXPECT_NEAR(only(page, "VALDORIN Software").y, kFooterTop + 0.8, 1e-3);
    EXPECT_NEAR(only(page, "Usuário: KORVA").x, M + 52.9, 1e-3);
    EXPECT_NEAR(only(page, "Emissão:").x, M + 116.2, 1e-3);
    EXPECT_NEAR(only(page, stamp).x, M + 128.9, 1e-3);
    EXPECT_NEAR(only(page, "Página:").x, M + 176.7, 1e-3);
}

// The page number keeps its 8 pt up to page 999999, clear of its caption.
TEST_F(ConsumoLayoutsTest, PageNumberFitsUpToSixDigits) {
    const Band& footer = *layout("ppReport_FOM").pageFooter();
    const SystemVariable* number = nullptr;
    for (const auto* variable : footer.findChildren<const SystemVariable*>())
        if (variable->kind() == SystemVariable::Kind::PageNumber)
            number = variable;
    ASSERT_NE(number, nullptr);
    for (const int pageNumber : {1, 999, 1000, 999999}) {
        RenderContext context;
        context.pageNumber = pageNumber;
        Page page;
        number->render(context, page);
        ASSERT_EQ(page.texts.size(), 1u);
        EXPECT_EQ(page.texts[0].text, QString::number(pageNumber));
        EXPECT_EQ(FontRegistry::font(page.texts[0].font).size, 8.0) << pageNumber;
    }
}

TEST_F(ConsumoLayoutsTest, CostObjectFamilyWithItsOwnWarehouseCaption) {
    const char* manutencao = "101 - MANUTENÇÃO";
    add({.familia = "MATERIAIS ELÉTRICOS",
         .objeto = manutencao,
         .codigoObjeto = 101,
         .codigoFamilia = 1,
         .quantidade = 124,
         .valor = 438.4,
         .unitario = 3.535});
    add({.familia = "LIMPEZA",
         .objeto = manutencao,
         .codigoObjeto = 101,
         .codigoFamilia = 2,
         .quantidade = -2.5,
         .valor = -33.5,
         .unitario = 13.4});
    add({.familia = "LIMPEZA",
         .objeto = "102 - OBRAS",
         .codigoObjeto = 102,
         .codigoFamilia = 2,
         .quantidade = 10,
         .valor = 134,
         .unitario = 13.4});
    Report& report = layout("ppReport_OF");
    // The run's before-print handler writes this layout's warehouse caption without a hyphen.
    report.beforePrint = [this](Report&) {
        component("lblAlmoxarifado7")->setCaption(QStringLiteral("(0) <Todos>"));
    };

    const Page page = generate(report).at(0);

    const TextItem& warehouse = only(page, "(0) <Todos>");
    EXPECT_NEAR(warehouse.x, M + 29.9, 1e-3);
    EXPECT_NEAR(warehouse.y, M + 41.0, 1e-3);
    const QString captions = "Objeto Custo | Família | Quantidade | Valor Unitário | Valor";
    EXPECT_EQ(lines(page, M + 52.1, kFooterTop),
              (QStringList{"Objeto Custo: | 101 - MANUTENÇÃO", captions,
                           "101 | MATERIAIS ELÉTRICOS | 124,00 | 3,535 | 438,40",
                           "101 | LIMPEZA | -2,50 | 13,400 | -33,50", "121,50 | 404,90",
                           "Objeto Custo: | 102 - OBRAS", captions,
                           "102 | LIMPEZA | 10,00 | 13,400 | 134,00", "10,00 | 134,00",
                           "Total | 131,50 | 538,90"}));
    const double firstDetail = M + 52.1 + 11.6;
    EXPECT_NEAR(page.find("MATERIAIS ELÉTRICOS")[0]->y, firstDetail, 1e-3);
    EXPECT_NEAR(page.find("LIMPEZA")[0]->y, firstDetail + 3.7, 1e-3);
    EXPECT_NEAR(page.find("MATERIAIS ELÉTRICOS")[0]->x, M + 20.9, 1e-3);
    EXPECT_NEAR(only(page, "124,00").right(), M + 108.7 + 20.4, 1e-3);
    EXPECT_NEAR(page.find("101")[0]->right(), M + 4.8 + 14.8, 1e-3);
    EXPECT_NEAR(page.find("Objeto Custo")[0]->right(), M + 4.8 + 14.8, 0.05);
}

TEST_F(ConsumoLayoutsTest, CostObjectSummaryHasCaptionsInThePageHeader) {
    add({.objeto = "101 - MANUTENÇÃO",
         .codigoObjeto = 101,
         .quantidade = 1500,
         .valor = 1234567.891,
         .unitario = 823.045});
    add({.objeto = "102 - OBRAS",
         .codigoObjeto = 102,
         .quantidade = -3,
         .valor = -30,
         .unitario = 10});

    const Page page = generate(layout("ppReport_O")).at(0);

    EXPECT_EQ(
        lines(page, M + 52, kFooterTop),
        (QStringList{"Objeto Custo | Quantidade | Valor Unitário | Valor",
                     "101 - MANUTENÇÃO | 1.500,00 | 823,045 | 1.234.567,89",
                     "102 - OBRAS | -3,00 | 10,000 | -30,00", "Total | 1.497,00 | 1.234.537,89"}));
    EXPECT_NEAR(only(page, "Objeto Custo").y, M + 57.4 - 3.9, 1e-3);
    EXPECT_NEAR(only(page, "101 - MANUTENÇÃO").y, M + 57.4, 1e-3);
    EXPECT_NEAR(only(page, "101 - MANUTENÇÃO").x, M + 9.0, 1e-3);
    EXPECT_NEAR(only(page, "102 - OBRAS").y, M + 57.4 + 3.7, 1e-3);
    EXPECT_NEAR(only(page, "1.234.567,89").right(), M + 173.3 + 21.7, 1e-3);
}

TEST_F(ConsumoLayoutsTest, FamilySummaryRepeatsTheFamilyForEachReceivingDate) {
    add({.familia = "1 - MATERIAIS ELÉTRICOS",
         .quantidade = 10,
         .valor = 29.9,
         .unitario = 2.99,
         .dataEntrada = 45360});
    add({.familia = "1 - MATERIAIS ELÉTRICOS",
         .quantidade = 5,
         .valor = 16,
         .unitario = 3.2,
         .dataEntrada = 45370});

    const Page page = generate(layout("ppReport_F")).at(0);

    EXPECT_EQ(
        lines(page, M + 57.7, kFooterTop),
        (QStringList{"1 - MATERIAIS ELÉTRICOS | 10,00 | 2,990 | 29,90",
                     "1 - MATERIAIS ELÉTRICOS | 5,00 | 3,200 | 16,00", "Total | 15,00 | 45,90"}));
    EXPECT_NEAR(page.find("1 - MATERIAIS ELÉTRICOS")[0]->x, M + 14.6, 1e-3);
    EXPECT_EQ(lines(page, M + 52, M + 57.7).last(),
              "Família | Quantidade | Valor Unitário | Valor");
}

TEST_F(ConsumoLayoutsTest, MaterialLinesOfCostObjectMaterialTakeThirteenMillimetres) {
    for (int i = 0; i < 20; ++i)
        add({.objeto = "101 - MANUTENÇÃO",
             .codigoObjeto = 101,
             .codigoMaterial = 5000 + i,
             .material = "MATERIAL",
             .unidade = "UN",
             .quantidade = 1,
             .valor = 2,
             .unitario = 2});

    const auto pages = generate(layout("ppReport_OM"));

    // 297 - 12.7 - 51.9 - 8.2 = 224.2 mm of body: the group header (11.4) and 16 lines; page 2
    // repeats the header of the cost object it continues.
    ASSERT_EQ(pages.size(), 2u);
    const double first = M + 51.9 + 11.4;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(only(pages[0], QString::number(5000 + i)).y, first + 13.2 * i, 1e-3);
    EXPECT_EQ(lines(pages[1], M + 51.9, first).first(), "Objeto Custo: | 101 - MANUTENÇÃO");
    EXPECT_NEAR(only(pages[1], "5016").y, first, 1e-3);
    EXPECT_EQ(lines(pages[1], M + 51.9, kFooterTop).last(), "Total | 20,00 | 40,00");
}

TEST_F(ConsumoLayoutsTest, PageFooterOnEveryPageAndNoRowLost) {
    for (int i = 0; i < 150; ++i)
        add({.familia = i < 80 ? "1 - A" : "2 - B",
             .objeto = "101 - X",
             .codigoMaterial = 1 + i,
             .material = "M",
             .unidade = "UN",
             .quantidade = 1,
             .valor = 1,
             .unitario = 1});
    component("ppLabel8")->setCaption(QStringLiteral("Usuário: KORVA"));

    const auto pages = generate(layout("ppReport_FOM"));

    ASSERT_EQ(pages.size(), 3u);
    int details = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QStringList footer = lines(pages[i], kFooterTop);
        ASSERT_EQ(footer.size(), 1);
        EXPECT_TRUE(footer[0].endsWith(QStringLiteral("Página: | %1").arg(i + 1)));
        EXPECT_EQ(pages[i].find("Consumo por Objeto de Custo").size(), 1u);
        for (const TextItem& item : pages[i].texts) {
            if (item.y < kFooterTop) {
                EXPECT_LE(item.y + 3.2, kFooterTop + 1e-3) << item.text.toStdString();
            }
            details += item.text == "M";
        }
    }
    EXPECT_EQ(details, 150);
    EXPECT_EQ(lines(pages[2], M + 54, kFooterTop).last(), "Total | 150,00 | 150,00");
}

TEST_F(ConsumoLayoutsTest, EmptyResultGivesOneBlankPageInEveryLayout) {
    for (Report* report : layouts->layouts()) {
        const auto pages = generate(*report);
        ASSERT_EQ(pages.size(), 1u) << report->objectName().toStdString();
        EXPECT_TRUE(pages[0].isBlank()) << report->objectName().toStdString();
    }
}

TEST_F(ConsumoLayoutsTest, ComponentsCarryTheirNamesAndSettings) {
    const char* runTime[] = {"LblFamilia1",     "LblGrupo2",         "lblMaterial3",
                             "lblObjetoCusto4", "lblAlmoxarifado5",  "lblVAlorUnitario6",
                             "lblMateriais7",   "lblValorUnitario8", "lblObjetoCusto9",
                             "LblMateriais10",  "ppLbl_ValorUnit0",  "ppLabelAlmoxarifado1",
                             "LblObjetosCusto1"};
    for (const char* name : runTime)
        EXPECT_EQ(component(name)->caption(), "-") << name;
    for (const char* name : {"ppLabel79", "ppLabel88", "ppLabel101", "ppLabel8", "ppLabel22",
                             "ppLabel67", "ppLabel37", "ppLabel52", "ppLabel125", "ppLabel144"})
        EXPECT_EQ(component(name)->caption(), "Usuário:") << name;
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(component<Image>(QStringLiteral("ppImage%1").arg(i).toLatin1().constData())
                        ->picture()
                        .isNull());
    EXPECT_EQ(component("ppLabel156")->caption(), "Conta Contábil");
    EXPECT_EQ(component("ppLabel157")->caption(), "Conta Contábil");
    EXPECT_NE(component<Band>("ppGroupHeaderBand11"), nullptr);
    EXPECT_NE(component<Band>("ppGroupHeaderBand14"), nullptr);

    EXPECT_EQ(layouts->layouts().size(), 10);
    for (Report* report : layouts->layouts()) {
        const bool analytic = report->objectName().endsWith("Analitico");
        EXPECT_EQ(report->passes(), analytic ? 2 : 1);
        EXPECT_EQ(report->paper().name, "A4");
        EXPECT_DOUBLE_EQ(report->paper().marginLeft, 6.35);
        EXPECT_EQ(report->deviceType(), Report::DeviceType::Screen);
        EXPECT_TRUE(report->allowPrintToFile());
        EXPECT_EQ(report->documentName(), "Report");
        const bool familyFirst = report->objectName().startsWith("ppReport_F");
        EXPECT_EQ(report->pipeline(),
                  familyFirst ? layouts->ppBDEPipeline1() : layouts->ppBDEPipeline2());
    }
    EXPECT_EQ(layouts->ppBDEPipeline1()->userName(), "BDEPipeline1");
    EXPECT_TRUE(layouts->ppBDEPipeline1()->closeDataSet());
    EXPECT_FALSE(layouts->ppBDEPipeline2()->closeDataSet());
    EXPECT_FALSE(layouts->ppBDEEmp()->openDataSet());
}

// The components the run fills are those the builder made, found without their names; a report
// that is no layout, or a layout name that does not exist, is a programming error, not a default.
TEST_F(ConsumoLayoutsTest, RunTimeComponentsAreTheBuiltOnesAndUnknownNamesAreErrors) {
    for (Report* report : layouts->layouts()) {
        const ConsumoLayouts::RunTimeComponents c = ConsumoLayouts::runTimeComponents(*report);
        for (Label* label : {c.familia, c.grupo, c.material, c.objetosCusto, c.almoxarifado,
                             c.valorUnitario, c.materiais, c.usuario})
            EXPECT_EQ(report->findChild<Label*>(label->objectName()), label);
        EXPECT_EQ(report->findChild<Image*>(c.logo->objectName()), c.logo);
    }
    Report plain;
    EXPECT_THROW(ConsumoLayouts::runTimeComponents(plain), std::logic_error);
    EXPECT_THROW(layout::layoutSpec(QStringLiteral("ppReport_X")), std::logic_error);
    EXPECT_STREQ(layout::layoutSpec(QStringLiteral("ppReport_OLancamentos")).name,
                 "ppReport_OLancamentos");
}
