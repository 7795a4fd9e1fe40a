/*
 * Prints the ppReport_FOM layout to a PDF and examines the finished file with the command line
 * tools pdftotext, pdffonts and qpdf. Each test adds its rows first, prints into a temporary
 * folder and then compares what a tool reports with the texts, fonts or bookmarks it expects. The
 * tools have to be on the search path, since they are started by bare name.
 */
#include "LayoutFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace platform::report;

namespace {
// Uses EXPECT rather than ASSERT because a googletest ASSERT returns without a value and cannot
// stand in a function that returns a QString. A program that does not start or runs past 30
// seconds is thus reported by name, and the caller goes on with whatever text was read.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class LayoutPdfTest : public LayoutFixture {};

TEST_F(LayoutPdfTest, PdfOfALayoutKeepsItsTextsAndEmbedsLiberationFonts) {
    // Rows 0 to 24 go to the first family and 25 to 39 to the second. Every seventh row is a
    // return: -4 x 123.45 = -493.80, beside 10 x 123.45 = 1234.50 for the others.
    for (int i = 0; i < 40; ++i)
        add({.familia = i < 25 ? "1 - MATERIAIS ELÉTRICOS" : "2 - LIMPEZA",
             .objeto = i % 2 ? "101 - MANUTENÇÃO" : "102 - OBRAS",
             .codigoMaterial = 5000 + i,
             .material = "CABO FLEXÍVEL 2,5MM",
             .unidade = "M",
             .quantidade = i % 7 ? 10.0 : -4.0,
             .valor = i % 7 ? 1234.5 : -493.8,
             .unitario = 123.45});
    component("lblFamilia4")->setCaption("(0) - <Todos>");
    component("ppLabel8")->setCaption("Usuário: KORVA");
    empresa->moveTo(1);
    QTemporaryDir folder;
    // Setting KORVA_LAYOUT_PDF keeps the PDF for viewing; the default path goes away with the
    // temporary folder.
    const QString file = qEnvironmentVariable("KORVA_LAYOUT_PDF", folder.filePath("fom.pdf"));

    layout("ppReport_FOM").printToFile(file);

    const QString text = run("pdftotext", {"-layout", file, "-"});
    for (const char* expected :
         {"Consumo por Objeto de Custo", "SUP051", "CONSTRUTORA EXEMPLO LTDA",
          "Período:", "01/03/2024", "Família:", "1 - MATERIAIS ELÉTRICOS",
          "Objeto Custo:", "CABO FLEXÍVEL 2,5MM", "1.234,50", "-493,80", "VALDORIN Software",
          "Usuário: KORVA", "Emissão:", "Página:", "Total"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // pdffonts opens with two heading lines, which mid(2) drops, leaving a line per font.
    const QStringList fonts = run("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(fonts.size(), 2) << fonts.join('\n').toStdString();
    EXPECT_TRUE(fonts.filter("LiberationSans-Bold").size() == 1);
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains("LiberationSans") && font.contains(" yes "))
            << font.toStdString();
}

namespace {
// The bookmarks of a PDF as qpdf reads them, depth first, indented two spaces a level.
void titles(const QJsonArray& outlines, int depth, QStringList& out) {
    for (const QJsonValue& item : outlines) {
        // The title goes out before its kids, which gives print order; a leaf has an empty kids
        // array and ends the recursion.
        out << QString(depth * 2, ' ') + item["title"].toString();
        titles(item["kids"].toArray(), depth + 1, out);
    }
}
} // namespace

// The bookmarks are the group headers of the pages, nested as the groups are, in print order;
// each opens its page.
TEST_F(LayoutPdfTest, BookmarksFollowTheGroups) {
    const char* familias[] = {"1 - ELÉTRICOS", "2 - LIMPEZA", "3 - HIDRÁULICOS"};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 60; ++i)
            add({.familia = familias[f],
                 .objeto = i < 30 ? "101 - MANUTENÇÃO" : "102 - OBRAS",
                 .codigoMaterial = 5000 + i,
                 .material = "CABO",
                 .unidade = "M",
                 .quantidade = 1,
                 .valor = 2,
                 .unitario = 2});
    empresa->moveTo(1);
    QTemporaryDir folder;
    const QString file = folder.filePath("fom.pdf");
    layout("ppReport_FOM").printToFile(file);

    const QJsonObject json =
        QJsonDocument::fromJson(run("qpdf", {"--json", "--json-key=outlines", file}).toUtf8())
            .object();
    QStringList marks;
    titles(json["outlines"].toArray(), 0, marks);
    EXPECT_EQ(marks, (QStringList{"Família: 1 - ELÉTRICOS", "  Objeto Custo: 101 - MANUTENÇÃO",
                                  "  Objeto Custo: 102 - OBRAS", "Família: 2 - LIMPEZA",
                                  "  Objeto Custo: 101 - MANUTENÇÃO", "  Objeto Custo: 102 - OBRAS",
                                  "Família: 3 - HIDRÁULICOS", "  Objeto Custo: 101 - MANUTENÇÃO",
                                  "  Objeto Custo: 102 - OBRAS"}));
    const QJsonArray outlines = json["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 3);
    // The 180 rows must put the third family on a later page than the first.
    EXPECT_LT(outlines[0]["destpageposfrom1"].toInt(), outlines[2]["destpageposfrom1"].toInt());
}
