// Every page of the ten layouts, over the demo data and over rows as wide as the columns take:
// no text covers another text, the logo or a rule, and none leaves the printable area.
#include "LayoutFixture.h"
#include "platform/report/Image.h"
#include "platform/report/Report.h"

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
    void check(const char* name) {
        SCOPED_TRACE(name);
        Report& report = layout(name);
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
