#include "LayoutSpec.h"

#include <QByteArray>
#include <stdexcept>

namespace layout {

namespace {

using S = HeaderStyle;
using E = HeaderExtra;

constexpr double kFullWidth = 197.3;

// A left-aligned column and a right-aligned one, each with its caption above it.
Column text(const char* field, double left, double width, const char* caption) {
    return {.field = field, .left = left, .width = width, .right = false, .caption = caption};
}

Column figure(const char* field, double left, double width, const char* caption) {
    return {.field = field, .left = left, .width = width, .right = true, .caption = caption};
}

Names names(const char* logo, const char* familia, const char* grupo, const char* material,
            const char* objetos, const char* almoxarifado, const char* valorUnitario,
            const char* materiais, const char* usuario) {
    return {.logo = logo,
            .familia = familia,
            .grupo = grupo,
            .material = material,
            .objetos = objetos,
            .almoxarifado = almoxarifado,
            .valorUnitario = valorUnitario,
            .materiais = materiais,
            .usuario = usuario};
}

// The first level of a summary with a second level under it: bold, with its totals.
GroupSpec outerGroup(int number, const char* breakField, const char* caption,
                     const char* valueField, double valueLeft) {
    return {.number = number,
            .breakField = breakField,
            .caption = caption,
            .valueField = valueField,
            .style = S::Bold,
            .valueLeft = valueLeft,
            .headerHeight = 5.0,
            .extra = E::None,
            .footerHeight = 6.6,
            .boldTotals = true};
}

std::vector<Column> analyticColumns(bool familyFirst) {
    const char* account = familyFirst ? "ppLabel156" : "ppLabel157";
    if (familyFirst)
        return {{.field = "DATA_ENTRADA",
                 .left = 0.8,
                 .width = 11.9,
                 .right = true,
                 .caption = "Data",
                 .captionLeft = true},
                figure("DOCUMENTO", 14.6, 10.1, "Documento"),
                text("USUARIO", 26.7, 15.9, "Usuário"),
                figure("CODIGO_MATERIAL", 43.6, 9.5, "Código"),
                text("DESC_MATERIAL", 54.0, 47.9, "Material"),
                text("UND_MATERIAL", 102.4, 4.8, "Und"),
                figure("CODIGO_EMPENHO", 109.6, 8.2, "Código"),
                {.field = "DESC_EMPENHO",
                 .left = 119.1,
                 .width = 30.2,
                 .right = false,
                 .caption = "Conta Contábil",
                 .captionName = account},
                figure("QUANTIDADE", 151.4, 11.4, "Quantidade"),
                figure("VALOR_UNITARIO_MEDIO", 164.3, 14.0, "Vlr. Unitário"),
                figure("VALOR", 179.1, 17.7, "Valor")};
    // The material ends where its unit begins and the value at the printable area's edge.
    return {text("DATA_ENTRADA", 1.1, 12.7, "Data"),
            figure("DOCUMENTO", 14.8, 9.5, "Documento"),
            text("USUARIO", 25.2, 14.8, "Usuário"),
            figure("CODIGO_MATERIAL", 40.8, 10.3, "Código"),
            text("DESC_MATERIAL", 52.4, 43.0, "Material"),
            text("UND_MATERIAL", 95.8, 4.8, "Und"),
            figure("CODIGO_EMPENHO", 102.4, 7.7, "Código"),
            {.field = "DESC_EMPENHO",
             .left = 111.7,
             .width = 35.5,
             .right = false,
             .caption = "Conta Contábil",
             .captionName = account},
            figure("QUANTIDADE", 148.2, 13.8, "Quantidade"),
            figure("VALOR_UNITARIO_MEDIO", 164.8, 13.8, "Vlr. Unitário"),
            figure("VALOR", 179.4, kFullWidth - 179.4, "Valor")};
}

std::vector<LayoutSpec> familyFirst() {
    return {
        {.name = "ppReport_FOM",
         .pipeline = 1,
         .headerHeight = 54.0,
         .names = names("ppImage1", "lblFamilia4", "lblGrupo4", "lblMaterial4", "lblObjetoCusto4",
                        "lblAlmoxarifado4", "lblVAlorUnitario4", "lblMateriais4", "ppLabel8"),
         .groups = {{.number = 1,
                     .breakField = "DESC_FAMILIA",
                     .caption = "Família:",
                     .valueField = "DESC_FAMILIA",
                     .style = S::Bold,
                     .valueLeft = 11.9,
                     .headerHeight = 5.0,
                     .extra = E::None,
                     .footerHeight = 6.6,
                     .boldTotals = true,
                     .totals = {115.4, 21.7, 167.7, 26.7}},
                    {.number = 8,
                     .breakField = "DESC_OBJETO_CUSTO",
                     .caption = "Objeto Custo:",
                     .valueField = "DESC_OBJETO_CUSTO",
                     .style = S::Plain,
                     .valueLeft = 20.1,
                     .headerHeight = 10.8,
                     .extra = E::Captions,
                     .footerHeight = 4.0}},
         .columns = {figure("CODIGO_MATERIAL", 2.6, 17.2, "Código"),
                     text("DESC_MATERIAL", 20.6, 87.3, "Material"),
                     text("UND_MATERIAL", 110.1, 6.3, "Und"),
                     figure("QUANTIDADE", 118.5, 18.5, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 139.4, 24.9, "Valor Unitário"),
                     figure("VALOR", 167.7, 27.0, "Valor")},
         .detailHeight = 3.2,
         .summaryTotals = {115.4, 21.7, 171.7, 22.8},
         .shortRuleLeft = 113.5},
        {.name = "ppReport_FO",
         .pipeline = 1,
         .headerHeight = 51.9,
         .names = names("ppImage7", "LblFamilia2", "LblGrupo2", "LblMaterial2", "LblObjetoCusto2",
                        "LblAlmoxarifado2", "LblValorUnitario2", "LblMateriais2", "ppLabel88"),
         .groups = {{.number = 5,
                     .breakField = "DESC_FAMILIA",
                     .caption = "Família:",
                     .valueField = "DESC_FAMILIA",
                     .style = S::Bold,
                     .valueLeft = 11.9,
                     .headerHeight = 11.6,
                     .extra = E::Captions,
                     .footerHeight = 4.0,
                     .shortRules = 2}},
         .columns = {text("DESC_OBJETO_CUSTO", 8.2, 107.4, "Objeto Custo"),
                     figure("QUANTIDADE", 125.9, 17.2, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 145.8, 23.3, "Valor Unitário"),
                     figure("VALOR", 172.2, 22.8, "Valor")},
         .detailHeight = 3.7},
        {.name = "ppReport_FM",
         .pipeline = 1,
         .headerHeight = 53.7,
         .names = names("ppImage8", "lblFamilia3", "lblGrupo3", "lblMaterial3", "lblObjetoCusto3",
                        "lblAlmoxarifado3", "lblValorUnitario3", "lblMateriais3", "ppLabel101"),
         .groups = {{.number = 7,
                     .breakField = "DESC_FAMILIA",
                     .caption = "Família:",
                     .valueField = "DESC_FAMILIA",
                     .style = S::Bold,
                     .valueLeft = 11.9,
                     .headerHeight = 11.4,
                     .extra = E::Captions,
                     .footerHeight = 4.0}},
         .columns = {figure("CODIGO_MATERIAL", 3.4, 17.2, "Código"),
                     text("DESC_MATERIAL", 22.2, 86.8, "Material"),
                     text("UND_MATERIAL", 110.9, 6.3, "Und"),
                     figure("QUANTIDADE", 119.6, 18.3, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 140.5, 25.4, "Valor Unitário"),
                     figure("VALOR", 168.0, 27.0, "Valor")},
         .detailHeight = 3.7},
        {.name = "ppReport_F",
         .pipeline = 1,
         .headerHeight = 57.7,
         .names = names("ppImage6", "LblFamilia1", "LblGrupo1", "LblMaterial1", "LblObjetosCusto1",
                        "ppLabelAlmoxarifado1", "ppLbl_ValorUnit0", "LblMateriais1", "ppLabel79"),
         .columns = {text("DESC_FAMILIA", 14.6, 109.5, "Família"),
                     figure("QUANTIDADE", 126.7, 17.2, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 146.8, 24.9, "Valor Unitário"),
                     figure("VALOR", 174.9, 19.8, "Valor")},
         .detailHeight = 3.7,
         .captionsInPageHeader = true},
        {.name = "ppReport_FAnalitico",
         .pipeline = 1,
         .analytic = true,
         .headerHeight = 52.9,
         .names = names("ppImage9", "lblFamilia9", "lblGrupo9", "lblMaterial9", "lblObjetoCusto9",
                        "lblAlmoxarifado9", "lblValorUnitario9", "lblMateriais9", "ppLabel125"),
         .groups = {outerGroup(9, "DESC_FAMILIA", "Família:", "DESC_FAMILIA", 11.9),
                    {.number = 10,
                     .breakField = "DESC_OBJETO_CUSTO",
                     .caption = "Objeto Custo:",
                     .valueField = "DESC_OBJETO_CUSTO",
                     .style = S::Plain,
                     .valueLeft = 20.1,
                     .headerHeight = 9.5,
                     .extra = E::Rule,
                     .footerHeight = 4.0},
                    {.number = 11,
                     .breakField = "TIPO",
                     .caption = "Tipo:",
                     .valueField = "DESC_TIPO",
                     .style = S::Kind,
                     .valueLeft = 8.5,
                     .headerHeight = 11.4,
                     .extra = E::Captions,
                     .keepTogether = true}},
         .columns = analyticColumns(true),
         .detailHeight = 3.2,
         .summaryHeight = 5.3},
    };
}

std::vector<LayoutSpec> costObjectFirst() {
    return {
        {.name = "ppReport_OFM",
         .pipeline = 2,
         .headerHeight = 51.9,
         .names = names("ppImage2", "lblFamilia5", "lblGrupo5", "lblMaterial5", "lblObjetoCusto5",
                        "lblAlmoxarifado5", "lblValorUnitario5", "lblMateriais5", "ppLabel22"),
         .groups = {outerGroup(2, "CODIGO_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO",
                               20.1),
                    {.number = 3,
                     .breakField = "CODIGO_FAMILIA",
                     .caption = "Família:",
                     .valueField = "DESC_FAMILIA",
                     .style = S::Plain,
                     .valueLeft = 20.1,
                     .headerHeight = 10.8,
                     .extra = E::Captions,
                     .footerHeight = 4.0}},
         .columns = {figure("CODIGO_MATERIAL", 2.6, 17.2, "Código"),
                     text("DESC_MATERIAL", 21.4, 78.3, "Material"),
                     text("UND_MATERIAL", 101.3, 6.3, "Und"),
                     figure("QUANTIDADE", 110.3, 24.9, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 138.6, 24.9, "Valor Unitário"),
                     figure("VALOR", 166.2, 28.6, "Valor")},
         .detailHeight = 3.2},
        {.name = "ppReport_OF",
         .pipeline = 2,
         .headerHeight = 52.1,
         .names = names("ppImage3", "lblFamilia7", "lblGrupo7", "lblMaterial7", "lblObjetoCusto7",
                        "lblAlmoxarifado7", "lblVAlorUnitario7", "lblMateriais7", "ppLabel37"),
         .groups = {{.number = 4,
                     .breakField = "CODIGO_OBJETO_CUSTO",
                     .caption = "Objeto Custo:",
                     .valueField = "DESC_OBJETO_CUSTO",
                     .style = S::Bold,
                     .valueLeft = 20.1,
                     .headerHeight = 11.6,
                     .extra = E::Captions,
                     .footerHeight = 4.0}},
         .columns = {figure("CODIGO_OBJETO_CUSTO", 4.8, 14.8, "Objeto Custo"),
                     text("DESC_FAMILIA", 20.9, 85.2, "Família"),
                     figure("QUANTIDADE", 108.7, 20.4, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 133.9, 27.8, "Valor Unitário"),
                     figure("VALOR", 165.6, 28.8, "Valor")},
         .detailHeight = 3.7},
        {.name = "ppReport_OM",
         .pipeline = 2,
         .headerHeight = 51.9,
         .names = names("ppImage4", "lblFamilia8", "lblGrupo8", "lblMaterial8", "lblObjetoCusto8",
                        "lblAlmoxarifado8", "lblValorUnitario8", "lblMateriais8", "ppLabel52"),
         .groups = {{.number = 6,
                     .breakField = "CODIGO_OBJETO_CUSTO",
                     .caption = "Objeto Custo:",
                     .valueField = "DESC_OBJETO_CUSTO",
                     .style = S::Bold,
                     .valueLeft = 20.1,
                     .headerHeight = 11.4,
                     .extra = E::Captions,
                     .footerHeight = 4.0}},
         .columns = {figure("CODIGO_MATERIAL", 3.2, 17.2, "Código"),
                     text("DESC_MATERIAL", 21.4, 83.1, "Material"),
                     text("UND_MATERIAL", 106.4, 6.3, "Und"),
                     figure("QUANTIDADE", 115.4, 20.9, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 139.2, 24.9, "Valor Unitário"),
                     figure("VALOR", 166.7, 28.8, "Valor")},
         .detailHeight = 13.2},
        {.name = "ppReport_O",
         .pipeline = 2,
         .headerHeight = 57.4,
         .names = names("ppImage5", "lblFamilia6", "lblGrupo6", "lblMaterial6", "lblObjetoCusto6",
                        "lblAlmoxarifado6", "lblVAlorUnitario6", "LblMateriais6", "ppLabel67"),
         .columns = {text("DESC_OBJETO_CUSTO", 9.0, 112.4, "Objeto Custo"),
                     figure("QUANTIDADE", 125.7, 17.2, "Quantidade"),
                     figure("VALOR_UNITARIO_MEDIO", 145.3, 24.9, "Valor Unitário"),
                     figure("VALOR", 173.3, 21.7, "Valor")},
         .detailHeight = 3.7,
         .captionsInPageHeader = true},
        {.name = "ppReport_OAnalitico",
         .pipeline = 2,
         .analytic = true,
         .headerHeight = 53.2,
         .names =
             names("ppImage10", "lblFamilia10", "lblGrupo10", "lblMaterial10", "lblObjetoCusto10",
                   "lblAlmoxarifado10", "lblVAlorUnitario10", "LblMateriais10", "ppLabel144"),
         .groups = {outerGroup(12, "CODIGO_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO",
                               20.1),
                    {.number = 13,
                     .breakField = "CODIGO_FAMILIA",
                     .caption = "Família:",
                     .valueField = "DESC_FAMILIA",
                     .style = S::Plain,
                     .valueLeft = 20.1,
                     .headerHeight = 9.5,
                     .extra = E::Rule,
                     .footerHeight = 4.0},
                    {.number = 14,
                     .breakField = "DESC_TIPO",
                     .caption = "Tipo:",
                     .valueField = "DESC_TIPO",
                     .style = S::Kind,
                     .valueLeft = 8.5,
                     .headerHeight = 11.6,
                     .extra = E::Captions,
                     .keepTogether = true}},
         .columns = analyticColumns(false),
         .detailHeight = 3.2},
    };
}

// Where both periods' figures begin in a comparison layout.
constexpr double kComparisonFigures = 80.0;

std::vector<Column> comparisonFigures() {
    return {figure("QUANTIDADE", 80.0, 17.0, "Quantidade"),
            figure("VALOR", 98.2, 21.0, "Valor"),
            figure("QUANTIDADE_COMP", 120.6, 17.0, "Qtd. Comp."),
            figure("VALOR_COMP", 138.8, 21.0, "Valor Comp."),
            figure("VARIACAO_VALOR", 161.0, 21.0, "Variação R$"),
            figure("VARIACAO_PERCENTUAL", 183.2, 14.0, "Variação %")};
}

bool isFigureOfThePeriod(const Column& column) {
    for (const char* field : {"QUANTIDADE", "VALOR_UNITARIO_MEDIO", "VALOR"})
        if (qstrcmp(column.field, field) == 0)
            return true;
    return false;
}

} // namespace

// The summary's descriptive columns as they were, but for the widest description, which ends
// where the figures begin.
std::vector<Column> narrowedTo(const std::vector<Column>& columns, double figures) {
    std::vector<Column> kept;
    for (const Column& c : columns)
        if (!isFigureOfThePeriod(c))
            kept.push_back(c);
    std::size_t widest = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!kept[i].right && kept[i].width > kept[widest].width)
            widest = i;
    double end = figures - 1.5;
    for (std::size_t i = kept.size(); i-- > widest + 1;) {
        const double gap = i > 0 ? kept[i].left - (kept[i - 1].left + kept[i - 1].width) : 0;
        kept[i].left = end - kept[i].width;
        end = kept[i].left - gap;
    }
    kept[widest].width = end - kept[widest].left;
    return kept;
}

namespace {

LayoutSpec comparisonOf(LayoutSpec spec, const char* name) {
    spec.name = name;
    spec.comparison = true;
    spec.columns = narrowedTo(spec.columns, kComparisonFigures);
    for (const Column& c : comparisonFigures())
        spec.columns.push_back(c);
    spec.shortRuleLeft = kComparisonFigures - 2.0;
    return spec;
}

} // namespace

const std::vector<LayoutSpec>& comparisonSpecs() {
    static const std::vector<LayoutSpec> specs = [] {
        const std::pair<const char*, const char*> names[] = {
            {"ppReport_FOM", "ppReport_FOM_Comparativo"},
            {"ppReport_FO", "ppReport_FO_Comparativo"},
            {"ppReport_FM", "ppReport_FM_Comparativo"},
            {"ppReport_F", "ppReport_F_Comparativo"},
            {"ppReport_OFM", "ppReport_OFM_Comparativo"},
            {"ppReport_OF", "ppReport_OF_Comparativo"},
            {"ppReport_OM", "ppReport_OM_Comparativo"},
            {"ppReport_O", "ppReport_O_Comparativo"}};
        std::vector<LayoutSpec> all;
        for (const auto& [summary, name] : names)
            all.push_back(comparisonOf(layoutSpec(QLatin1String(summary)), name));
        return all;
    }();
    return specs;
}

const std::vector<LayoutSpec>& layoutSpecs() {
    static const std::vector<LayoutSpec> specs = [] {
        std::vector<LayoutSpec> all = familyFirst();
        for (LayoutSpec& spec : costObjectFirst())
            all.push_back(std::move(spec));
        return all;
    }();
    return specs;
}

LayoutSpec lineListingSpec(bool familyFirst) {
    LayoutSpec spec =
        layoutSpec(QLatin1String(familyFirst ? "ppReport_FAnalitico" : "ppReport_OAnalitico"));
    spec.name = familyFirst ? "ppReport_FLancamentos" : "ppReport_OLancamentos";
    spec.lineListing = true;
    return spec;
}

const LayoutSpec& layoutSpec(const QString& name) {
    const auto find = [&name](const std::vector<LayoutSpec>& specs) -> const LayoutSpec* {
        for (const LayoutSpec& spec : specs)
            if (name == QLatin1String(spec.name))
                return &spec;
        return nullptr;
    };
    if (const LayoutSpec* spec = find(layoutSpecs()))
        return *spec;
    static const std::vector<LayoutSpec> listings = {lineListingSpec(true), lineListingSpec(false)};
    if (const LayoutSpec* spec = find(listings))
        return *spec;
    if (const LayoutSpec* spec = find(comparisonSpecs()))
        return *spec;
    throw std::logic_error("no layout named " + name.toStdString());
}

} // namespace layout
