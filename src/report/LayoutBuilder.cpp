#include "LayoutBuilder.h"

#include "platform/report/Band.h"
#include "platform/report/DBCalc.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Line.h"
#include "platform/report/Report.h"
#include "platform/report/SumChange.h"
#include "platform/report/SystemVariable.h"

#include <QRegularExpression>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>

namespace layout {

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
constexpr double kTitleRight = 194.7;

Font arial(double size, bool bold = false) {
    return Font{QStringLiteral("Arial"), size, bold};
}

// Builds one layout from its description.
class LayoutBuilder {
public:
    LayoutBuilder(Report& report, const LayoutSpec& spec, Pipeline* own, Pipeline* empresa)
        : m_report(report), m_spec(spec), m_own(own), m_empresa(empresa),
          m_detailSize(spec.analytic || spec.comparison || spec.months > 0 ? 7.0 : 8.0),
          m_width(printableWidth(spec)), m_shift(m_width - kFullWidth) {}

    RunTimeComponents build() {
        buildPageHeader();
        buildPageFooter();
        for (const GroupSpec& spec : m_spec.groups)
            buildGroup(spec);
        buildDetail();
        buildSummary();
        return m_components;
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

    // A rule across the printable width unless given one.
    Line* rule(Band* band, double top, double left = 0, double width = 0) {
        auto* line = band->add<Line>(QString());
        line->setGeometry(left, top, width > 0 ? width : m_width, 0);
        return line;
    }

    static QString maskOf(const QString& field) {
        if (field == QLatin1String("DATA_ENTRADA"))
            return kDate;
        if (field == QLatin1String("VALOR_UNITARIO_MEDIO"))
            return kUnitValue;
        for (const char* figure : {"QUANTIDADE", "VALOR", "QUANTIDADE_COMP", "VALOR_COMP",
                                   "VARIACAO_VALOR", "VARIACAO_PERCENTUAL"})
            if (field == QLatin1String(figure))
                return kQuantity;
        if (isMonthFigure(field))
            return kQuantity;
        return {};
    }

    const Column& column(const char* field) const {
        for (const Column& c : m_spec.columns)
            if (qstrcmp(c.field, field) == 0)
                return c;
        throw std::logic_error(std::string(m_spec.name) + " has no column " + field);
    }

    void buildPageHeader() {
        Band* band = m_report.pageHeader();
        band->setObjectName(QStringLiteral("ppHeaderBand_") + suffix());
        const double height = m_spec.headerHeight;
        band->setHeight(height);
        const Names& names = m_spec.names;
        auto* logo = band->add<Image>(QString::fromLatin1(names.logo));
        m_components.logo = logo;
        logo->setGeometry(1.1, 1.6, 42.9, 14.8);
        logo->setStretch(true);
        logo->setCenter(true);
        if (m_spec.lineListing) {
            lineListingTitle(band);
        } else {
            const QString title = m_spec.analytic
                                      ? QStringLiteral("Consumo por Objeto de Custo - Analítico")
                                      : QStringLiteral("Consumo por Objeto de Custo");
            rightLabel(band, title, kTitleRight + m_shift, 9.5, arial(16, true));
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
        if (m_spec.comparison) {
            const double left = 68.0;
            m_components.comparacao = label(band, QStringLiteral("lblComparacao"),
                                            QStringLiteral("-"), left, 23.8, arial(8, true));
            fitted(m_components.comparacao, kCodeLeft - 1.0 - left);
        }
        if (m_spec.months > 0) {
            const double left = 68.0;
            m_components.mensal = label(band, QStringLiteral("lblMensal"), QStringLiteral("-"),
                                        left, 23.8, arial(8, true));
            fitted(m_components.mensal, kCodeLeft + m_shift - 1.0 - left);
        }
        RunTimeComponents& c = m_components;
        const std::tuple<const char*, const char*, Label**> runTime[] = {
            {"Família:", names.familia, &c.familia},
            {"Grupo:", names.grupo, &c.grupo},
            {"Material:", names.material, &c.material},
            {"Objetos de Custo:", names.objetos, &c.objetosCusto},
            {"Almoxarifado:", names.almoxarifado, &c.almoxarifado},
            {"Valor Unitário Por:", names.valorUnitario, &c.valorUnitario},
            {"Materiais:", names.materiais, &c.materiais}};
        const double tops[] = {27.5, 30.7, 34.1, 37.6, 41.0, 45.0, 48.4};
        for (std::size_t i = 0; i < std::size(runTime); ++i) {
            const auto [caption, name, recorded] = runTime[i];
            rightLabel(band, QString::fromUtf8(caption), kCaptionRight, tops[i], arial(8, true));
            *recorded = label(band, QString::fromLatin1(name), QStringLiteral("-"), kValueLeft,
                              tops[i], arial(8));
            fitted(*recorded, kCodeLeft + m_shift - 1.0 - kValueLeft);
        }
        auto* code = rightLabel(band, QStringLiteral("SUP051"), m_width, 48.4, arial(8, true));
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
        const Font font = arial(m_detailSize < 8 ? 7 : 8, true);
        for (const Column& c : m_spec.columns) {
            if (!c.caption)
                continue;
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
        m_components.usuario = label(band, QString::fromLatin1(m_spec.names.usuario),
                                     QStringLiteral("Usuário:"), 52.9, 0.8, font);
        fitted(m_components.usuario, 116.2 - 1.0 - 52.9);
        label(band, {}, QStringLiteral("Emissão:"), 116.2, 0.8, font);
        auto* printed = band->add<SystemVariable>(QString(), SystemVariable::Kind::PrintDateTime);
        printed->setGeometry(128.9, 0.8, 30, 3.2);
        printed->setFont(font);
        printed->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        printed->setAutoSize(true);
        // Room for six digits at 8 pt: page 999999 prints at full size.
        const double pageNumberLeft = kPageNumberLeft + m_shift;
        label(band, {}, QStringLiteral("Página:"), pageNumberLeft - 10.3, 0.8, font);
        auto* page = band->add<SystemVariable>(QString(), SystemVariable::Kind::PageNumber);
        page->setGeometry(pageNumberLeft, 0.8, m_width - pageNumberLeft, 3.2);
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
        if (m_spec.comparison || m_spec.months > 0) {
            const double left = m_spec.shortRuleLeft;
            rule(band, 0, left, kShortRuleEnd + m_shift - left);
            if (m_spec.comparison)
                comparisonTotals(band, group, spec.boldTotals);
            else
                monthlyTotals(band, group, spec.boldTotals);
            return;
        }
        const TotalsAt at = totalsAt(spec.totals, spec.boldTotals);
        if (spec.shortRules == 2) {
            rule(band, 0, at.quantityLeft, at.quantityWidth);
            rule(band, 0, at.valueLeft, at.valueWidth);
        } else {
            const double left =
                m_spec.shortRuleLeft > 0 ? m_spec.shortRuleLeft : column("QUANTIDADE").left - 5;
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

    // Every figure of both periods summed under its column, and the change in percent of the
    // sums (not a sum of the lines' changes).
    void comparisonTotals(Band* band, Group* group, bool bold) {
        const Font font = arial(m_detailSize, bold);
        const auto sum = [&](const char* name) {
            const Column& c = column(name);
            auto* element = band->add<DBCalc>(QString(), m_own, QString::fromLatin1(name));
            element->setGeometry(c.left, 0.5, c.width, font.size * 0.4);
            element->setFont(font);
            element->setDisplayFormat(kQuantity);
            element->setResetGroup(group);
            return element;
        };
        sum("QUANTIDADE");
        DBCalc* value = sum("VALOR");
        sum("QUANTIDADE_COMP");
        DBCalc* base = sum("VALOR_COMP");
        sum("VARIACAO_VALOR");
        const Column& percent = column("VARIACAO_PERCENTUAL");
        auto* change = band->add<SumChange>(QString(), value, base);
        change->setGeometry(percent.left, 0.5, percent.width, font.size * 0.4);
        change->setFont(font);
        change->setDisplayFormat(kQuantity);
    }

    // Every month's figures and the total's summed under their columns.
    void monthlyTotals(Band* band, Group* group, bool bold) {
        const Font font = arial(m_detailSize, bold);
        for (const Column& c : m_spec.columns) {
            const QString name = QString::fromLatin1(c.field);
            if (!isMonthFigure(name) && name != QLatin1String("QUANTIDADE") &&
                name != QLatin1String("VALOR"))
                continue;
            auto* sum = band->add<DBCalc>(QString(), m_own, name);
            sum->setGeometry(c.left, c.top + 0.5, c.width, font.size * 0.4);
            sum->setFont(font);
            sum->setDisplayFormat(kQuantity);
            sum->setResetGroup(group);
        }
        quantityTags(band, 0.5, font);
    }

    // "Qtd." and "Valor" in front of the two lines of a month by month line with quantities.
    void quantityTags(Band* band, double top, const Font& font) {
        if (!m_spec.monthQuantities)
            return;
        const double right = m_spec.shortRuleLeft + 1.0;
        rightLabel(band, QStringLiteral("Qtd."), right, top, font);
        for (const Column& c : m_spec.columns)
            if (c.top > 0) {
                rightLabel(band, QStringLiteral("Valor"), right, top + c.top, font);
                break;
            }
    }

    static bool isMonthFigure(const QString& field) {
        static const QRegularExpression month(QStringLiteral("^(QUANTIDADE|VALOR)_M\\d\\d$"));
        return month.match(field).hasMatch();
    }

    void buildDetail() {
        Band* band = m_report.detail();
        band->setObjectName(QStringLiteral("ppDetailBand_") + suffix());
        band->setHeight(m_spec.detailHeight);
        for (const Column& c : m_spec.columns) {
            const QString name = QString::fromLatin1(c.field);
            field(band, m_own, name, c.left, c.top, c.width, arial(m_detailSize), c.right,
                  maskOf(name));
        }
        quantityTags(band, 0, arial(m_detailSize));
    }

    void buildSummary() {
        Band* band = m_report.summary();
        band->setObjectName(QStringLiteral("ppSummaryBand_") + suffix());
        band->setHeight(m_spec.summaryHeight);
        rule(band, 0);
        label(band, {}, QStringLiteral("Total"), 0, 0.5, arial(m_detailSize, true));
        if (m_spec.comparison)
            comparisonTotals(band, nullptr, true);
        else if (m_spec.months > 0)
            monthlyTotals(band, nullptr, true);
        else
            totals(band, nullptr, totalsAt(m_spec.summaryTotals, true), true);
        // Under the totals' second line when they have one.
        rule(band, m_spec.monthQuantities ? 7.2 : 4.2);
    }

    QString suffix() const {
        return QString::fromLatin1(m_spec.name).mid(QStringLiteral("ppReport_").size());
    }

    Report& m_report;
    const LayoutSpec& m_spec;
    Pipeline* m_own;
    Pipeline* m_empresa;
    double m_detailSize;
    double m_width;
    // How far right the right-hand elements of an upright page move on a wider one.
    double m_shift;
    RunTimeComponents m_components = {};
};

} // namespace

RunTimeComponents build(Report& report, const LayoutSpec& spec, Pipeline* own, Pipeline* empresa) {
    return LayoutBuilder(report, spec, own, empresa).build();
}

} // namespace layout
