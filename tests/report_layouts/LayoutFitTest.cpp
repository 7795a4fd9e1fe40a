// Every page of the ten layouts and of the summaries month by month, over the demo data and
// over rows as wide as the columns take: no text covers another text, the logo or a rule, and
// none leaves the printable area.
#include "LayoutFixture.h"
#include "platform/report/Image.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "report/PeriodoMensal.h"

#include <QImage>

using namespace platform::report;

namespace {

constexpr double kTolerance = 0.1; // mm
// Lines of one band stand closer than a font's full line height: boxes may touch by this much.
constexpr double kLineOverlap = 0.5; // mm

struct Choice {
    int opcao;
    bool detalhe;
    bool segundo;
    bool materiais;
};

// The ten layouts, as the window chooses them.
const Choice kChoices[] = {{0, false, false, false}, {0, false, true, false},
                           {0, false, false, true},  {0, false, true, true},
                           {0, true, false, false},  {1, false, false, false},
                           {1, false, true, false},  {1, false, false, true},
                           {1, false, true, true},   {1, true, false, false}};

QString describe(const TextItem& item) {
    return QStringLiteral("\"%1\" at (%2, %3) %4 x %5")
        .arg(item.text)
        .arg(item.x)
        .arg(item.y)
        .arg(item.width)
        .arg(item.height);
}

bool overlaps(const QRectF& a, const QRectF& b, double vertical) {
    const QRectF common = a.intersected(b);
    return common.width() > kTolerance && common.height() > vertical;
}

// What is wrong on one page, one line per fault.
QStringList faults(const Page& page) {
    const double m = LayoutFixture::kMargin;
    const QRectF printable(m - kTolerance, m - kTolerance, page.width - 2 * m + 2 * kTolerance,
                           page.height - 2 * m + 2 * kTolerance);
    QStringList found;
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        const TextItem& text = page.texts[i];
        if (!printable.contains(text.rect()))
            found << QStringLiteral("outside the printable area: ") + describe(text);
        for (std::size_t j = i + 1; j < page.texts.size(); ++j)
            if (overlaps(text.rect(), page.texts[j].rect(), kLineOverlap))
                found << describe(text) + QStringLiteral(" covers ") + describe(page.texts[j]);
        for (const PictureItem& picture : page.pictures)
            if (overlaps(text.rect(), picture.rect(), 0))
                found << describe(text) + QStringLiteral(" covers the picture");
        // A rule through the middle of a text; touching its top or bottom is fine.
        for (const LineItem& line : page.lines) {
            const QRectF inner = text.rect().adjusted(0, kLineOverlap, 0, -kLineOverlap);
            const QRectF rule = QRectF(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2))
                                    .normalized()
                                    .adjusted(0, -0.01, 0, 0.01);
            if (overlaps(inner, rule, 0))
                found << describe(text) + QStringLiteral(" is crossed by a rule");
        }
    }
    return found;
}

} // namespace

class LayoutFitTest : public LayoutFixture {
protected:
    // Every page of the layout, its faults reported with the page number.
    void check(const char* name) { check(layout(name)); }

    void check(Report& report) {
        SCOPED_TRACE(report.objectName().toStdString());
        ConsumoLayouts::runTimeComponents(report).logo->setPicture(logo());
        PageGenerator generator(report);
        int pages = 0;
        while (auto page = generator.next()) {
            ++pages;
            const QStringList wrong = faults(*page);
            EXPECT_TRUE(wrong.isEmpty()) << "page " << page->number << ":\n"
                                         << wrong.mid(0, 10).join('\n').toStdString();
        }
        EXPECT_GT(pages, 0);
    }

    static QImage logo() {
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        return image;
    }

    // The header values the run sets, as long as the filters make them.
    void captionAll(const QString& caption, const QString& user) {
        for (Report* report : layouts->layouts()) {
            const ConsumoLayouts::RunTimeComponents c = ConsumoLayouts::runTimeComponents(*report);
            for (Label* label : {c.familia, c.grupo, c.material, c.objetosCusto, c.almoxarifado,
                                 c.valorUnitario, c.materiais})
                label->setCaption(caption);
            c.usuario->setCaption(QStringLiteral("Usuário: ") + user);
        }
    }
};

// Rows as wide as the server's columns take them: codes of nine digits, descriptions, users and
// documents of the widest letters, amounts in the billions with their sign, all on one group so
// that the totals grow further.
TEST_F(LayoutFitTest, TheWidestValuesStayInTheirBoxes) {
    const QByteArray longo(250, 'W');
    const QByteArray familia = "999999999 - " + longo;
    const QByteArray objeto = "999999999 - " + longo;
    const QByteArray usuario(30, 'W');
    const QByteArray documento(20, 'W');
    for (int i = 0; i < 60; ++i) {
        const double sinal = i % 7 == 6 ? -1 : 1;
        add({.familia = familia.constData(),
             .objeto = objeto.constData(),
             .codigoObjeto = 999999999,
             .codigoFamilia = 999999999,
             .codigoMaterial = 999999999,
             .material = longo.constData(),
             .unidade = "WWWWWW",
             .quantidade = sinal * 9999999999.999,
             .valor = sinal * 99999999999.99,
             .unitario = 99999999999.999,
             .tipo = i % 3 ? "R" : "D",
             .descTipo = i % 3 ? "REQUISIÇÃO" : "DEVOLUÇÃO",
             .documento = documento.constData(),
             .usuario = usuario.constData(),
             .dataEntrada = 45366.99,
             .codigoEmpenho = 999999999,
             .empenho = longo.constData()});
    }
    exec(("UPDATE EMPRESA SET RAZAO_SOCIAL = '(999) " + longo + "'").constData());
    captionAll("(999999999) - " + QString::fromLatin1(longo), QString::fromLatin1(usuario));
    for (const char* name :
         {"ppReport_F", "ppReport_FO", "ppReport_FM", "ppReport_FOM", "ppReport_FAnalitico",
          "ppReport_O", "ppReport_OF", "ppReport_OM", "ppReport_OFM", "ppReport_OAnalitico"})
        check(name);
}

// The demo's own data through the report's statements, whole year, every kind.
TEST_F(LayoutFitTest, TheDemoDataPrintsCleanlyInEveryLayout) {
    demoData();
    captionAll(QStringLiteral("(0) - <Todos>"), QStringLiteral("DEMO"));
    for (const Choice& choice : kChoices) {
        const SelecaoLayout s =
            SelecaoLayout::escolhe(choice.opcao, choice.detalhe, choice.segundo, choice.materiais);
        demoLayout(s);
        check(s.layout);
    }
}

// Twelve months of the demo's data, of values and of quantities and values, in the eight
// summaries on their side, the first month cut.
TEST_F(LayoutFitTest, TheMonthByMonthSummariesPrintCleanly) {
    demoData();
    const QDate hoje = QDate::currentDate();
    const mensal::Periodo periodo{QDate(hoje.year(), hoje.month(), 10).addMonths(-11), hoje};
    const std::vector<mensal::Periodo> meses = mensal::meses(periodo);
    ASSERT_EQ(meses.size(), 12u);
    QStringList legendas;
    for (const mensal::Periodo& mes : meses)
        legendas << mensal::legenda(mes);
    const auto dia = [](const QDate& d) {
        return platform::db::Variant::dateTime(double(QDate(1899, 12, 30).daysTo(d)));
    };
    for (const Choice& choice : kChoices) {
        if (choice.detalhe)
            continue;
        const SelecaoLayout s =
            SelecaoLayout::escolhe(choice.opcao, false, choice.segundo, choice.materiais);
        for (bool quantidades : {false, true}) {
            platform::db::Query query;
            query.setSql(ConsumoSql::relatorioMensal(!s.familiaPrimeiro, 12));
            demoLayout(s); // the plain summary's parameters, copied below
            platform::db::Query& plano = s.familiaPrimeiro ? *relatorio : *relatorioObjetoCusto;
            for (platform::db::Param& param : query.params())
                if (const platform::db::Param* igual = plano.findParam(param.name()))
                    param.setValue(igual->value());
            query.paramByName("DATA_INICIAL").setValue(dia(periodo.first));
            query.paramByName("DATA_FINAL").setValue(dia(periodo.second));
            for (int i = 0; i < 12; ++i) {
                const QString n = QStringLiteral("_M%1").arg(i + 1, 2, 10, QLatin1Char('0'));
                query.paramByName("DATA_INICIAL" + n).setValue(dia(meses[i].first));
                query.paramByName("DATA_FINAL" + n).setValue(dia(meses[i].second));
            }
            platform::report::Pipeline pipeline(nullptr, &query);
            std::unique_ptr<Report> report(
                ConsumoLayouts::mensal(nullptr, QString::fromLatin1(s.layout), 12, quantidades,
                                       &pipeline, layouts->ppBDEEmp()));
            ConsumoLayouts::informaMeses(*report, legendas, quantidades,
                                         QStringLiteral("Mês a mês — ") +
                                             mensal::notaIncompletos(meses));
            const ConsumoLayouts::RunTimeComponents c = ConsumoLayouts::runTimeComponents(*report);
            for (Label* label : {c.familia, c.grupo, c.material, c.objetosCusto, c.almoxarifado,
                                 c.valorUnitario, c.materiais})
                label->setCaption(QStringLiteral("(0) - <Todos>"));
            EXPECT_DOUBLE_EQ(report->paper().width, 297.0);
            check(*report);
        }
    }
}
