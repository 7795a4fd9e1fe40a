#include "ConsumoLayouts.h"

#include "ChavesLinha.h"
#include "platform/report/Band.h"
#include "platform/report/DBCalc.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Line.h"
#include "platform/report/SystemVariable.h"

#include <iterator>
#include <tuple>
#include <vector>

using namespace platform::report;

namespace {

const QString kQuantity = QStringLiteral("#,0.00;-#,0.00");
const QString kUnitValue = QStringLiteral("#,0.000;-#,0.000");
const QString kDate = QStringLiteral("dd/mm/yyyy");
constexpr double kFullWidth = 197.3;
constexpr double kPageNumberLeft = 187.0;
constexpr double kShortRuleEnd = 197.6;
constexpr double kValueLeft = 29.9;
constexpr double kCaptionRight = 29.1;
// The report code ends at the printable area's edge, on the last header line.
constexpr double kCodeLeft = 186.8;
// A listing of the movements behind a line keeps a line of its header for a note on its values.
constexpr double kNoteHeight = 4.0;
constexpr double kTitleRight = 194.7;

// A detail column: the field, its box and whether it is right-aligned; the caption above it.
struct Column {
    const char* field;
    double left;
    double width;
    bool right;
    const char* caption;
    bool captionLeft = false; // a left-aligned caption over a right-aligned field
    const char* captionName = nullptr;
};

// Where a total prints; derived from the detail columns when left at zero.
struct TotalsAt {
    double quantityLeft = 0;
    double quantityWidth = 0;
    double valueLeft = 0;
    double valueWidth = 0;
};

enum class HeaderStyle {
    Bold,  // bold caption at 0, bold value after it
    Plain, // caption right-aligned ending at 19.2, value at 20.1, both regular
    Kind   // bold caption at 0, regular value after it
};
enum class HeaderExtra { None, Captions, Rule };

struct GroupSpec {
    int number;
    const char* breakField;
    const char* caption;
    const char* valueField;
    HeaderStyle style;
    double valueLeft;
    double headerHeight;
    HeaderExtra extra;
    double footerHeight;
    bool boldTotals;
    int shortRules = 1;
    bool keepTogether = false;
    TotalsAt totals = {};
};

// Components the report run fills, by the names it knows them by.
struct Names {
    const char* logo;
    const char* familia;
    const char* grupo;
    const char* material;
    const char* objetos;
    const char* almoxarifado;
    const char* valorUnitario;
    const char* materiais;
    const char* usuario;
};

struct LayoutSpec {
    const char* name;
    int pipeline;
    bool analytic;
    double headerHeight;
    Names names;
    std::vector<GroupSpec> groups;
    std::vector<Column> columns;
    double detailHeight;
    bool captionsInPageHeader = false;
    double summaryHeight = 7.4;
    TotalsAt summaryTotals = {};
    // The movements behind one line of a summary, laid out as the analytic layout.
    bool lineListing = false;
};

const std::vector<Column> kMaterialColumnsFOM = {
    {"CODIGO_MATERIAL", 2.6, 17.2, true, "Código"},
    {"DESC_MATERIAL", 20.6, 87.3, false, "Material"},
    {"UND_MATERIAL", 110.1, 6.3, false, "Und"},
    {"QUANTIDADE", 118.5, 18.5, true, "Quantidade"},
    {"VALOR_UNITARIO_MEDIO", 139.4, 24.9, true, "Valor Unitário"},
    {"VALOR", 167.7, 27.0, true, "Valor"}};

std::vector<Column> analyticColumns(bool familyFirst) {
    const char* account = familyFirst ? "ppLabel156" : "ppLabel157";
    if (familyFirst)
        return {{"DATA_ENTRADA", 0.8, 11.9, true, "Data", true},
                {"DOCUMENTO", 14.6, 10.1, true, "Documento"},
                {"USUARIO", 26.7, 15.9, false, "Usuário"},
                {"CODIGO_MATERIAL", 43.6, 9.5, true, "Código"},
                {"DESC_MATERIAL", 54.0, 47.9, false, "Material"},
                {"UND_MATERIAL", 102.4, 4.8, false, "Und"},
                {"CODIGO_EMPENHO", 109.6, 8.2, true, "Código"},
                {"DESC_EMPENHO", 119.1, 30.2, false, "Conta Contábil", false, account},
                {"QUANTIDADE", 151.4, 11.4, true, "Quantidade"},
                {"VALOR_UNITARIO_MEDIO", 164.3, 14.0, true, "Vlr. Unitário"},
                {"VALOR", 179.1, 17.7, true, "Valor"}};
    // The material ends where its unit begins and the value at the printable area's edge.
    return {{"DATA_ENTRADA", 1.1, 12.7, false, "Data"},
            {"DOCUMENTO", 14.8, 9.5, true, "Documento"},
            {"USUARIO", 25.2, 14.8, false, "Usuário"},
            {"CODIGO_MATERIAL", 40.8, 10.3, true, "Código"},
            {"DESC_MATERIAL", 52.4, 43.0, false, "Material"},
            {"UND_MATERIAL", 95.8, 4.8, false, "Und"},
            {"CODIGO_EMPENHO", 102.4, 7.7, true, "Código"},
            {"DESC_EMPENHO", 111.7, 35.5, false, "Conta Contábil", false, account},
            {"QUANTIDADE", 148.2, 13.8, true, "Quantidade"},
            {"VALOR_UNITARIO_MEDIO", 164.8, 13.8, true, "Vlr. Unitário"},
            {"VALOR", 179.4, kFullWidth - 179.4, true, "Valor"}};
}

std::vector<LayoutSpec> layoutSpecs() {
    using S = HeaderStyle;
    using E = HeaderExtra;
    return {
        {"ppReport_FOM",
         1,
         false,
         54.0,
         {"ppImage1", "lblFamilia4", "lblGrupo4", "lblMaterial4", "lblObjetoCusto4",
          "lblAlmoxarifado4", "lblVAlorUnitario4", "lblMateriais4", "ppLabel8"},
         {{1,
           "DESC_FAMILIA",
           "Família:",
           "DESC_FAMILIA",
           S::Bold,
           11.9,
           5.0,
           E::None,
           6.6,
           true,
           1,
           false,
           {115.4, 21.7, 167.7, 26.7}},
          {8, "DESC_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO", S::Plain, 20.1, 10.8,
           E::Captions, 4.0, false}},
         kMaterialColumnsFOM,
         3.2,
         false,
         7.4,
         {115.4, 21.7, 171.7, 22.8}},
        {"ppReport_FO",
         1,
         false,
         51.9,
         {"ppImage7", "LblFamilia2", "LblGrupo2", "LblMaterial2", "LblObjetoCusto2",
          "LblAlmoxarifado2", "LblValorUnitario2", "LblMateriais2", "ppLabel88"},
         {{5, "DESC_FAMILIA", "Família:", "DESC_FAMILIA", S::Bold, 11.9, 11.6, E::Captions, 4.0,
           false, 2}},
         {{"DESC_OBJETO_CUSTO", 8.2, 107.4, false, "Objeto Custo"},
          {"QUANTIDADE", 125.9, 17.2, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 145.8, 23.3, true, "Valor Unitário"},
          {"VALOR", 172.2, 22.8, true, "Valor"}},
         3.7},
        {"ppReport_FM",
         1,
         false,
         53.7,
         {"ppImage8", "lblFamilia3", "lblGrupo3", "lblMaterial3", "lblObjetoCusto3",
          "lblAlmoxarifado3", "lblValorUnitario3", "lblMateriais3", "ppLabel101"},
         {{7, "DESC_FAMILIA", "Família:", "DESC_FAMILIA", S::Bold, 11.9, 11.4, E::Captions, 4.0,
           false}},
         {{"CODIGO_MATERIAL", 3.4, 17.2, true, "Código"},
          {"DESC_MATERIAL", 22.2, 86.8, false, "Material"},
          {"UND_MATERIAL", 110.9, 6.3, false, "Und"},
          {"QUANTIDADE", 119.6, 18.3, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 140.5, 25.4, true, "Valor Unitário"},
          {"VALOR", 168.0, 27.0, true, "Valor"}},
         3.7},
        {"ppReport_F",
         1,
         false,
         57.7,
         {"ppImage6", "LblFamilia1", "LblGrupo1", "LblMaterial1", "LblObjetosCusto1",
          "ppLabelAlmoxarifado1", "ppLbl_ValorUnit0", "LblMateriais1", "ppLabel79"},
         {},
         {{"DESC_FAMILIA", 14.6, 109.5, false, "Família"},
          {"QUANTIDADE", 126.7, 17.2, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 146.8, 24.9, true, "Valor Unitário"},
          {"VALOR", 174.9, 19.8, true, "Valor"}},
         3.7,
         true},
        {"ppReport_FAnalitico",
         1,
         true,
         52.9,
         {"ppImage9", "lblFamilia9", "lblGrupo9", "lblMaterial9", "lblObjetoCusto9",
          "lblAlmoxarifado9", "lblValorUnitario9", "lblMateriais9", "ppLabel125"},
         {{9, "DESC_FAMILIA", "Família:", "DESC_FAMILIA", S::Bold, 11.9, 5.0, E::None, 6.6, true},
          {10, "DESC_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO", S::Plain, 20.1, 9.5,
           E::Rule, 4.0, false},
          {11, "TIPO", "Tipo:", "DESC_TIPO", S::Kind, 8.5, 11.4, E::Captions, 0, false, 1, true}},
         analyticColumns(true),
         3.2,
         false,
         5.3},
        {"ppReport_OFM",
         2,
         false,
         51.9,
         {"ppImage2", "lblFamilia5", "lblGrupo5", "lblMaterial5", "lblObjetoCusto5",
          "lblAlmoxarifado5", "lblValorUnitario5", "lblMateriais5", "ppLabel22"},
         {{2, "CODIGO_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO", S::Bold, 20.1, 5.0,
           E::None, 6.6, true},
          {3, "CODIGO_FAMILIA", "Família:", "DESC_FAMILIA", S::Plain, 20.1, 10.8, E::Captions, 4.0,
           false}},
         {{"CODIGO_MATERIAL", 2.6, 17.2, true, "Código"},
          {"DESC_MATERIAL", 21.4, 78.3, false, "Material"},
          {"UND_MATERIAL", 101.3, 6.3, false, "Und"},
          {"QUANTIDADE", 110.3, 24.9, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 138.6, 24.9, true, "Valor Unitário"},
          {"VALOR", 166.2, 28.6, true, "Valor"}},
         3.2},
        {"ppReport_OF",
         2,
         false,
         52.1,
         {"ppImage3", "lblFamilia7", "lblGrupo7", "lblMaterial7", "lblObjetoCusto7",
          "lblAlmoxarifado7", "lblVAlorUnitario7", "lblMateriais7", "ppLabel37"},
         {{4, "CODIGO_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO", S::Bold, 20.1, 11.6,
           E::Captions, 4.0, false}},
         {{"CODIGO_OBJETO_CUSTO", 4.8, 14.8, true, "Objeto Custo"},
          {"DESC_FAMILIA", 20.9, 85.2, false, "Família"},
          {"QUANTIDADE", 108.7, 20.4, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 133.9, 27.8, true, "Valor Unitário"},
          {"VALOR", 165.6, 28.8, true, "Valor"}},
         3.7},
        {"ppReport_OM",
         2,
         false,
         51.9,
         {"ppImage4", "lblFamilia8", "lblGrupo8", "lblMaterial8", "lblObjetoCusto8",
          "lblAlmoxarifado8", "lblValorUnitario8", "lblMateriais8", "ppLabel52"},
         {{6, "CODIGO_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO", S::Bold, 20.1, 11.4,
           E::Captions, 4.0, false}},
         {{"CODIGO_MATERIAL", 3.2, 17.2, true, "Código"},
          {"DESC_MATERIAL", 21.4, 83.1, false, "Material"},
          {"UND_MATERIAL", 106.4, 6.3, false, "Und"},
          {"QUANTIDADE", 115.4, 20.9, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 139.2, 24.9, true, "Valor Unitário"},
          {"VALOR", 166.7, 28.8, true, "Valor"}},
         13.2},
        {"ppReport_O",
         2,
         false,
         57.4,
         {"ppImage5", "lblFamilia6", "lblGrupo6", "lblMaterial6", "lblObjetoCusto6",
          "lblAlmoxarifado6", "lblVAlorUnitario6", "LblMateriais6", "ppLabel67"},
         {},
         {{"DESC_OBJETO_CUSTO", 9.0, 112.4, false, "Objeto Custo"},
          {"QUANTIDADE", 125.7, 17.2, true, "Quantidade"},
          {"VALOR_UNITARIO_MEDIO", 145.3, 24.9, true, "Valor Unitário"},
          {"VALOR", 173.3, 21.7, true, "Valor"}},
         3.7,
         true},
        {"ppReport_OAnalitico",
         2,
         true,
         53.2,
         {"ppImage10", "lblFamilia10", "lblGrupo10", "lblMaterial10", "lblObjetoCusto10",
          "lblAlmoxarifado10", "lblVAlorUnitario10", "LblMateriais10", "ppLabel144"},
         {{12, "CODIGO_OBJETO_CUSTO", "Objeto Custo:", "DESC_OBJETO_CUSTO", S::Bold, 20.1, 5.0,
           E::None, 6.6, true},
          {13, "CODIGO_FAMILIA", "Família:", "DESC_FAMILIA", S::Plain, 20.1, 9.5, E::Rule, 4.0,
           false},
          {14, "DESC_TIPO", "Tipo:", "DESC_TIPO", S::Kind, 8.5, 11.6, E::Captions, 0, false, 1,
           true}},
         analyticColumns(false),
         3.2},
    };
}

// The listing of a line's movements: the analytic layout of the same order under another name,
// its header telling what it holds.
LayoutSpec lineListingSpec(bool familyFirst) {
    const char* analytic = familyFirst ? "ppReport_FAnalitico" : "ppReport_OAnalitico";
    for (LayoutSpec spec : layoutSpecs()) {
        if (qstrcmp(spec.name, analytic) != 0)
            continue;
        spec.name = familyFirst ? "ppReport_FLancamentos" : "ppReport_OLancamentos";
        spec.lineListing = true;
        return spec;
    }
    return {};
}

const LayoutSpec* specNamed(const QString& name) {
    static const std::vector<LayoutSpec> specs = [] {
        std::vector<LayoutSpec> all = layoutSpecs();
        all.push_back(lineListingSpec(true));
        all.push_back(lineListingSpec(false));
        return all;
    }();
    for (const LayoutSpec& spec : specs)
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

Font arial(double size, bool bold = false) {
    return Font{QStringLiteral("Arial"), size, bold};
}

// Builds one layout from its description.
class LayoutBuilder {
public:
    LayoutBuilder(Report& report, const LayoutSpec& spec, Pipeline* own, Pipeline* empresa)
        : m_report(report), m_spec(spec), m_own(own), m_empresa(empresa),
          m_detailSize(spec.analytic ? 7.0 : 8.0) {}

    void build() {
        buildPageHeader();
        buildPageFooter();
        for (const GroupSpec& spec : m_spec.groups)
            buildGroup(spec);
        buildDetail();
        buildSummary();
    }

private:
    Label* label(Band* band, const QString& name, const QString& caption, double left, double top,
                 const Font& font, Qt::Alignment alignment = Qt::AlignLeft, double width = 0) {
        auto* element = band->add<Label>(name, caption);
        element->setGeometry(left, top, width, font.size * 0.4);
        element->setFont(font);
        element->setAlignment(alignment);
        element->setAutoSize(true);
        return element;
    }

    // A label whose text is known only when the report runs: it ends where the next element
    // begins, which cuts a text longer than that.
    static void fitted(Label* label, double width) {
        label->setAutoSize(false);
        label->setWidth(width);
    }

    // A label whose right edge stays at right.
    Label* rightLabel(Band* band, const QString& caption, double right, double top,
                      const Font& font) {
        const double width = 20;
        return label(band, {}, caption, right - width, top, font, Qt::AlignRight, width);
    }

    DBText* field(Band* band, Pipeline* pipeline, const QString& name, double left, double top,
                  double width, const Font& font, bool right = false, const QString& mask = {}) {
        auto* text = band->add<DBText>(QString(), pipeline, name);
        text->setGeometry(left, top, width, font.size * 0.4);
        text->setFont(font);
        text->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
        text->setDisplayFormat(mask);
        return text;
    }

    Line* rule(Band* band, double top, double left = 0, double width = kFullWidth) {
        auto* line = band->add<Line>(QString());
        line->setGeometry(left, top, width, 0);
        return line;
    }

    static QString maskOf(const QString& field) {
        if (field == QLatin1String("DATA_ENTRADA"))
            return kDate;
        if (field == QLatin1String("VALOR_UNITARIO_MEDIO"))
            return kUnitValue;
        if (field == QLatin1String("QUANTIDADE") || field == QLatin1String("VALOR"))
            return kQuantity;
        return {};
    }

    const Column& column(const char* field) const {
        for (const Column& c : m_spec.columns)
            if (qstrcmp(c.field, field) == 0)
                return c;
        return m_spec.columns.back();
    }

    void buildPageHeader() {
        Band* band = m_report.pageHeader();
        band->setObjectName(QStringLiteral("ppHeaderBand_") + suffix());
        const double height = m_spec.headerHeight;
        band->setHeight(height);
        const Names& names = m_spec.names;
        auto* logo = band->add<Image>(QString::fromLatin1(names.logo));
        logo->setGeometry(1.1, 1.6, 42.9, 14.8);
        logo->setStretch(true);
        logo->setCenter(true);
        if (m_spec.lineListing) {
            lineListingTitle(band);
        } else {
            const QString title = m_spec.analytic
                                      ? QStringLiteral("Consumo por Objeto de Custo - Analítico")
                                      : QStringLiteral("Consumo por Objeto de Custo");
            rightLabel(band, title, kTitleRight, 9.5, arial(16, true));
        }
        rule(band, 17.5);

        rightLabel(band, QStringLiteral("Empresa:"), kCaptionRight, 20.4, arial(8, true));
        field(band, m_empresa, QStringLiteral("RAZAO_SOCIAL"), kValueLeft, 20.4, 106.9, arial(8));
        rightLabel(band, QStringLiteral("Período:"), kCaptionRight, 23.8, arial(8, true));
        field(band, m_own, QStringLiteral("P_DATA_INICIAL"), kValueLeft, 23.8, 15.3, arial(8),
              false, kDate);
        label(band, {}, QStringLiteral("a"), 45.2, 23.8, arial(8));
        field(band, m_own, QStringLiteral("P_DATA_FINAL"), 47.4, 23.8, 20.0, arial(8), false,
              kDate);
        const std::pair<const char*, const char*> runTime[] = {
            {"Família:", names.familia},           {"Grupo:", names.grupo},
            {"Material:", names.material},         {"Objetos de Custo:", names.objetos},
            {"Almoxarifado:", names.almoxarifado}, {"Valor Unitário Por:", names.valorUnitario},
            {"Materiais:", names.materiais}};
        const double tops[] = {27.5, 30.7, 34.1, 37.6, 41.0, 45.0, 48.4};
        for (std::size_t i = 0; i < std::size(runTime); ++i) {
            rightLabel(band, QString::fromUtf8(runTime[i].first), kCaptionRight, tops[i],
                       arial(8, true));
            fitted(label(band, QString::fromLatin1(runTime[i].second), QStringLiteral("-"),
                         kValueLeft, tops[i], arial(8)),
                   kCodeLeft - 1.0 - kValueLeft);
        }
        auto* code = rightLabel(band, QStringLiteral("SUP051"), kFullWidth, 48.4, arial(8, true));
        code->setBackground(QColor(192, 192, 192));
        if (m_spec.captionsInPageHeader)
            captionsBetweenRules(band, height);
        else
            rule(band, height - 0.2)->setObjectName(QStringLiteral("ppLineFimCabecalho"));
    }

    // The title moves up for a line saying which line's movements these are; the band's last
    // line is left for a note on their values.
    void lineListingTitle(Band* band) {
        rightLabel(band, QStringLiteral("Consumo por Objeto de Custo - Lançamentos"), kTitleRight,
                   2.4, arial(16, true));
        const double left = 46.0;
        auto* linha = label(band, QStringLiteral("lblLinha"), QString(), left, 10.6,
                            arial(10, true), Qt::AlignRight);
        fitted(linha, kTitleRight - left);
        auto* aviso =
            label(band, QStringLiteral("lblAviso"), QString(), 0, m_spec.headerHeight - 0.2 + 0.5,
                  Font{QStringLiteral("Arial"), 7, false, true});
        fitted(aviso, kFullWidth);
        aviso->setVisible(false);
    }

    // The column captions between two rules at the bottom of a band.
    void captionsBetweenRules(Band* band, double height) {
        rule(band, height - 4.7);
        const Font font = arial(m_spec.analytic ? 7 : 8, true);
        for (const Column& c : m_spec.columns) {
            const bool right = c.right && !c.captionLeft;
            const QString name = c.captionName ? QString::fromLatin1(c.captionName) : QString();
            if (right)
                rightLabel(band, QString::fromUtf8(c.caption), c.left + c.width, height - 3.9, font)
                    ->setObjectName(name);
            else
                label(band, name, QString::fromUtf8(c.caption), c.left, height - 3.9, font);
        }
        rule(band, height - 0.2);
    }

    void buildPageFooter() {
        Band* band = m_report.pageFooter();
        band->setObjectName(QStringLiteral("ppFooterBand_") + suffix());
        band->setHeight(8.2);
        rule(band, 0);
        const Font font = arial(8);
        label(band, {}, QStringLiteral("VALDORIN Software"), 0.8, 0.8, font);
        fitted(label(band, QString::fromLatin1(m_spec.names.usuario), QStringLiteral("Usuário:"),
                     52.9, 0.8, font),
               116.2 - 1.0 - 52.9);
        label(band, {}, QStringLiteral("Emissão:"), 116.2, 0.8, font);
        auto* printed = band->add<SystemVariable>(QString(), SystemVariable::Kind::PrintDateTime);
        printed->setGeometry(128.9, 0.8, 30, 3.2);
        printed->setFont(font);
        printed->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        printed->setAutoSize(true);
        // Room for six digits at 8 pt: page 999999 prints at full size.
        label(band, {}, QStringLiteral("Página:"), kPageNumberLeft - 10.3, 0.8, font);
        auto* page = band->add<SystemVariable>(QString(), SystemVariable::Kind::PageNumber);
        page->setGeometry(kPageNumberLeft, 0.8, kFullWidth - kPageNumberLeft, 3.2);
        page->setFont(font);
    }

    void buildGroup(const GroupSpec& spec) {
        Group* group = m_report.addGroup(QStringLiteral("ppGroup%1").arg(spec.number),
                                         QString::fromLatin1(spec.breakField));
        group->setKeepTogether(spec.keepTogether);
        buildGroupHeader(group->header(), spec);
        buildGroupFooter(group, spec);
    }

    void buildGroupHeader(Band* band, const GroupSpec& spec) {
        band->setObjectName(QStringLiteral("ppGroupHeaderBand%1").arg(spec.number));
        band->setHeight(spec.headerHeight);
        const QString caption = QString::fromUtf8(spec.caption);
        const QString value = QString::fromLatin1(spec.valueField);
        switch (spec.style) {
        case HeaderStyle::Bold:
        case HeaderStyle::Kind:
            label(band, {}, caption, 0, 1.3, arial(8, true));
            field(band, m_own, value, spec.valueLeft, 1.3, 114.0,
                  arial(8, spec.style == HeaderStyle::Bold));
            break;
        case HeaderStyle::Plain:
            rightLabel(band, caption, 19.2, 1.3, arial(8));
            field(band, m_own, value, spec.valueLeft, 1.3, 114.0, arial(8));
            break;
        }
        if (spec.extra == HeaderExtra::Captions)
            captionsBetweenRules(band, spec.headerHeight);
        else if (spec.extra == HeaderExtra::Rule)
            rule(band, 6.1);
    }

    void buildGroupFooter(Group* group, const GroupSpec& spec) {
        Band* band = group->footer();
        band->setObjectName(QStringLiteral("ppGroupFooterBand%1").arg(spec.number));
        band->setHeight(spec.footerHeight);
        if (spec.footerHeight <= 0)
            return;
        const TotalsAt at = totalsAt(spec.totals, spec.boldTotals);
        if (spec.shortRules == 2) {
            rule(band, 0, at.quantityLeft, at.quantityWidth);
            rule(band, 0, at.valueLeft, at.valueWidth);
        } else {
            const double left = m_spec.name == QLatin1String("ppReport_FOM")
                                    ? 113.5
                                    : column("QUANTIDADE").left - 5;
            rule(band, 0, left, kShortRuleEnd - left);
        }
        totals(band, group, at, spec.boldTotals);
    }

    // Totals sit under their columns; bold ones reach 3 mm further left for larger sums.
    TotalsAt totalsAt(const TotalsAt& given, bool bold) const {
        if (given.quantityWidth > 0)
            return given;
        const Column& quantity = column("QUANTIDADE");
        const Column& value = column("VALOR");
        const double extra = bold ? 3.1 : 0.0;
        return {quantity.left - extra, quantity.width + extra, value.left - extra,
                value.width + extra};
    }

    void totals(Band* band, Group* group, const TotalsAt& at, bool bold) {
        const Font font = arial(m_detailSize, bold);
        const std::tuple<const char*, double, double> sums[] = {
            {"QUANTIDADE", at.quantityLeft, at.quantityWidth},
            {"VALOR", at.valueLeft, at.valueWidth}};
        for (auto [name, left, width] : sums) {
            auto* sum = band->add<DBCalc>(QString(), m_own, QString::fromLatin1(name));
            sum->setGeometry(left, 0.5, width, font.size * 0.4);
            sum->setFont(font);
            sum->setDisplayFormat(kQuantity);
            sum->setResetGroup(group);
        }
    }

    void buildDetail() {
        Band* band = m_report.detail();
        band->setObjectName(QStringLiteral("ppDetailBand_") + suffix());
        band->setHeight(m_spec.detailHeight);
        for (const Column& c : m_spec.columns) {
            const QString name = QString::fromLatin1(c.field);
            field(band, m_own, name, c.left, 0, c.width, arial(m_detailSize), c.right,
                  maskOf(name));
        }
    }

    void buildSummary() {
        Band* band = m_report.summary();
        band->setObjectName(QStringLiteral("ppSummaryBand_") + suffix());
        band->setHeight(m_spec.summaryHeight);
        rule(band, 0);
        label(band, {}, QStringLiteral("Total"), 0, 0.5, arial(m_detailSize, true));
        totals(band, nullptr, totalsAt(m_spec.summaryTotals, true), true);
        rule(band, 4.2);
    }

    QString suffix() const {
        return QString::fromLatin1(m_spec.name).mid(QStringLiteral("ppReport_").size());
    }

    Report& m_report;
    const LayoutSpec& m_spec;
    Pipeline* m_own;
    Pipeline* m_empresa;
    double m_detailSize;
};

Pipeline* makePipeline(QObject* owner, platform::db::Query* query, const QString& name,
                       const QString& userName, bool closeAtEnd) {
    auto* pipeline = new Pipeline(owner, query);
    pipeline->setObjectName(name);
    pipeline->setUserName(userName);
    pipeline->setOpenDataSet(false); // the report run turns opening on before each run
    pipeline->setCloseDataSet(closeAtEnd);
    return pipeline;
}

} // namespace

ConsumoLayouts::ConsumoLayouts(QObject* owner, platform::db::Query* relatorio,
                               platform::db::Query* relatorioObjetoCusto,
                               platform::db::Query* empresa)
    : QObject(owner), m_pipeline1(makePipeline(this, relatorio, QStringLiteral("ppBDEPipeline1"),
                                               QStringLiteral("BDEPipeline1"), true)),
      m_pipeline2(makePipeline(this, relatorioObjetoCusto, QStringLiteral("ppBDEPipeline2"),
                               QStringLiteral("BDEPipeline2"), false)),
      // The company list stays open: the window's company choice shows it too.
      m_empresa(makePipeline(this, empresa, QStringLiteral("ppBDEEmp"), QStringLiteral("BDEEmp"),
                             false)) {
    setObjectName(QStringLiteral("ConsumoLayouts"));
    for (const LayoutSpec& spec : layoutSpecs()) {
        auto* report = new Report(this);
        report->setObjectName(QString::fromLatin1(spec.name));
        report->setPipeline(spec.pipeline == 1 ? m_pipeline1 : m_pipeline2);
        report->setPasses(spec.analytic ? 2 : 1);
        report->setDeviceType(Report::DeviceType::Screen);
        report->setAllowPrintToFile(true);
        report->setDocumentName(QStringLiteral("Report"));
        report->setDataColumns(colunasDados());
        LayoutBuilder(*report, spec, report->pipeline(), m_empresa).build();
        if (!spec.analytic) {
            report->setChart(grafico(spec.pipeline == 1));
            ChavesLinha::marca(*report);
        }
        m_layouts << report;
    }
}

// Where the money went: the first level of a summary layout (families, or cost objects) by
// value.
Report::ChartSpec ConsumoLayouts::grafico(bool familiaPrimeiro) {
    if (familiaPrimeiro)
        return {QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_FAMILIA"),
                QStringLiteral("VALOR"),          QStringLiteral("Consumo por Família"),
                QStringLiteral("Família"),        kQuantity};
    return {QStringLiteral("CODIGO_OBJETO_CUSTO"),
            QStringLiteral("DESC_OBJETO_CUSTO"),
            QStringLiteral("VALOR"),
            QStringLiteral("Consumo por Objeto de Custo"),
            QStringLiteral("Objeto de Custo"),
            kQuantity};
}

// The flat table of every layout (the workbook's "Dados" sheet, the CSV file): each key of the
// consumption row in its own column, then the figures; a layout's query lacks some of them.
std::vector<Report::DataColumn> ConsumoLayouts::colunasDados() {
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_FAMILIA", "Código Família"},
        {"DESC_FAMILIA", "Família"},
        {"CODIGO_OBJETO_CUSTO", "Código Objeto de Custo"},
        {"DESC_OBJETO_CUSTO", "Objeto de Custo"},
        {"CODIGO_MATERIAL", "Código Material"},
        {"DESC_MATERIAL", "Material"},
        {"UND_MATERIAL", "Unidade"},
        {"DESC_TIPO", "Tipo de Movimento"},
        {"DOCUMENTO", "Documento"},
        {"USUARIO", "Usuário"},
        {"DATA_ENTRADA", "Data"},
        {"CODIGO_EMPENHO", "Código Empenho"},
        {"DESC_EMPENHO", "Empenho"},
        {"QUANTIDADE", "Quantidade"},
        {"VALOR", "Valor"},
        {"VALOR_UNITARIO_MEDIO", "Valor Unitário"}};
    std::vector<Report::DataColumn> lista;
    for (const auto& [campo, legenda] : colunas)
        lista.push_back({QString::fromLatin1(campo), QString::fromUtf8(legenda)});
    return lista;
}

ConsumoLayouts::RunTimeComponents
ConsumoLayouts::runTimeComponents(const platform::report::Report& layout) {
    const LayoutSpec* spec = specNamed(layout.objectName());
    if (!spec)
        return {};
    const Names& n = spec->names;
    const auto label = [&layout](const char* name) {
        return layout.findChild<Label*>(QString::fromLatin1(name));
    };
    return {layout.findChild<Image*>(QString::fromLatin1(n.logo)),
            label(n.familia),
            label(n.grupo),
            label(n.material),
            label(n.objetos),
            label(n.almoxarifado),
            label(n.valorUnitario),
            label(n.materiais),
            label(n.usuario)};
}

Report* ConsumoLayouts::lancamentos(QObject* owner, bool familiaPrimeiro, Pipeline* pipeline,
                                    Pipeline* empresa) {
    const LayoutSpec spec = lineListingSpec(familiaPrimeiro);
    auto* report = new Report(owner);
    report->setObjectName(QString::fromLatin1(spec.name));
    report->setPipeline(pipeline);
    report->setPasses(2);
    report->setDeviceType(Report::DeviceType::Screen);
    report->setAllowPrintToFile(true);
    report->setDocumentName(QStringLiteral("Report"));
    report->setDataColumns(colunasDados());
    LayoutBuilder(*report, spec, pipeline, empresa).build();
    return report;
}

// Without a note the header keeps the analytic layout's height.
void ConsumoLayouts::informaLinha(Report& lancamentos, const QString& linha, const QString& aviso) {
    lancamentos.findChild<Label*>(QStringLiteral("lblLinha"))->setCaption(linha);
    auto* nota = lancamentos.findChild<Label*>(QStringLiteral("lblAviso"));
    nota->setCaption(aviso);
    nota->setVisible(!aviso.isEmpty());
    const LayoutSpec* spec = specNamed(lancamentos.objectName());
    Band* header = lancamentos.pageHeader();
    const double height = spec->headerHeight + (aviso.isEmpty() ? 0.0 : kNoteHeight);
    header->setHeight(height);
    header->findChild<Line*>(QStringLiteral("ppLineFimCabecalho"))->setTop(height - 0.2);
}

platform::report::Report* ConsumoLayouts::layout(const QString& name) const {
    for (Report* report : m_layouts)
        if (report->objectName() == name)
            return report;
    return nullptr;
}
