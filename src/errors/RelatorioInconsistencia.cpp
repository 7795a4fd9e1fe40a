/*
 * Places the elements of the printed listing at fixed positions, in millimetres from the left and
 * top of their band. The entry point sets the paper and the data pipeline, then fills the page
 * header, the detail band and the footer; small helpers create an element in its band and give it
 * geometry, font and alignment. Data elements read named fields from the pipeline, while the
 * company and period labels stay empty until the listing window fills them before printing.
 */
#include "RelatorioInconsistencia.h"

#include "platform/report/Band.h"
#include "platform/report/DBMemo.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Line.h"
#include "platform/report/Report.h"
#include "platform/report/SystemVariable.h"

namespace errors {

using namespace platform::report;

namespace {
constexpr double kRuleWidth = 202.1;

Font arial(double size, bool bold = false, bool italic = false) {
    return Font{QStringLiteral("Arial"), size, bold, italic};
}

// Text heights of the layout's font sizes, in millimetres.
double heightOf(double points) {
    // Steps, not a formula: 14 points gives 5.8, 9 gives 3.7, and 8 falls through to 3.4. A new
    // size takes the height of the step it reaches.
    return points >= 14 ? 5.8 : points >= 9 ? 3.7 : 3.4;
}

// Takes the height from the font, so callers give none, and returns the element so that calls such
// as setAutoSize(true) can follow.
template <typename T>
T* placed(T* element, double left, double top, double width, const Font& font,
          Qt::Alignment alignment = Qt::AlignLeft) {
    element->setGeometry(left, top, width, heightOf(font.size));
    element->setFont(font);
    element->setAlignment(alignment);
    return element;
}

// The caption is decoded as UTF-8 because it can hold accented letters; the names are plain ASCII.
Label* label(Band& band, const char* name, const char* caption, double left, double top,
             double width, const Font& font, Qt::Alignment alignment = Qt::AlignLeft) {
    return placed(band.add<Label>(QString::fromLatin1(name), QString::fromUtf8(caption)), left, top,
                  width, font, alignment);
}

// Detail fields share top 0 and the 8-point font, so that one record's fields stand on one line.
DBText* field(Band& band, Pipeline* pipeline, const char* name, const char* dataField, double left,
              double width, Qt::Alignment alignment = Qt::AlignLeft) {
    return placed(
        band.add<DBText>(QString::fromLatin1(name), pipeline, QString::fromLatin1(dataField)), left,
        0, width, arial(8), alignment);
}

void rule(Band& band, const char* name, double left, double top, double width) {
    auto* line = band.add<Line>(QString::fromLatin1(name));
    line->setGeometry(left, top, width, 0.3);
    line->setWeight(0.75);
}

void header(Band& band) {
    band.setHeight(38.1);
    label(band, "ppLabel1", "Relação Inconsistências Contabilização", 99.7, 11.4, 97.1,
          arial(14, true), Qt::AlignRight);
    rule(band, "ppLine1", 0.3, 18.3, kRuleWidth);
    const Font italic = arial(9, false, true);
    label(band, "ppLabel2", "Empresa:", 0.8, 20.6, 14.0, italic);
    // The window's RelatorioBeforePrint finds this label and pplbPeriodo by name; renamed here
    // alone, they would print empty.
    label(band, "pplbEmpresa", "", 15.6, 20.6, 113.2, italic);
    label(band, "ppLabel3", "Período:", 2.1, 25.4, 12.7, italic);
    label(band, "pplbPeriodo", "", 15.6, 25.4, 67.7, italic);
    rule(band, "ppLine2", 0, 32.8, kRuleWidth);
    rule(band, "ppLine3", 0, 37.3, kRuleWidth);
    const struct {
        const char* name;
        const char* caption;
        double left;
    } captions[] = {{"ppLabel4", "Empresa", 0.8},    {"ppLabel5", "Data", 13.2},
                    {"ppLabel6", "Chave", 40.2},     {"ppLabel7", "Espécie", 49.5},
                    {"ppLabel8", "Documento", 86.5}, {"ppLabel9", "Descrição", 108.0}};
    // At 33.3 with height 3.4 the captions end at 36.7, between the rules at 32.8 and 37.3.
    for (const auto& caption : captions)
        label(band, caption.name, caption.caption, caption.left, 33.3, 20.0, arial(8))
            ->setAutoSize(true);
}

void detail(Band& band, Pipeline* pipeline) {
    band.setHeight(3.7);
    // Columns must not run into each other: this one ends at 0.5 + 11.1 = 11.6, before DATA at
    // 13.2, and CHAVE at 31.0 + 17.5 = 48.5, before ESPECIE at 49.2.
    field(band, pipeline, "ppDBText5", "CODIGO_EMPRESA", 0.5, 11.1, Qt::AlignRight);
    field(band, pipeline, "ppDBText4", "DATA", 13.2, 16.9);
    field(band, pipeline, "ppDBText8", "CHAVE", 31.0, 17.5, Qt::AlignRight);
    field(band, pipeline, "ppDBText6", "ESPECIE", 49.2, 36.0);
    field(band, pipeline, "ppDBText12", "DOCUMENTO", 86.5, 20.6);
    // Reads DESCRICAO_ERRO, the full text, not the 250-character DESCRICAO that the grid shows;
    // stretching makes room for long text.
    auto* memo =
        band.add<DBMemo>(QStringLiteral("ppDBMemo1"), pipeline, QStringLiteral("DESCRICAO_ERRO"));
    memo->setGeometry(108.0, 0, 85.5, heightOf(8));
    memo->setFont(arial(8));
    memo->setStretch(true);
}

void footer(Band& band) {
    band.setHeight(5.0);
    rule(band, "ppLine6", 0, 0, kRuleWidth);
    const Font plain = arial(9);
    label(band, "ppLabel28", "Korva - Sistemas Corporativos - RB", 0, 0.5, 52.7, plain);
    label(band, "ppLabel29", "Emissão:", 138.4, 0.5, 14.0, plain)->setAutoSize(true);
    placed(band.add<SystemVariable>(QStringLiteral("ppSystemVariable5"),
                                    SystemVariable::Kind::PrintDate),
           153.7, 0.5, 17.0, plain)
        ->setAutoSize(true);
    label(band, "ppLabel30", "Pag.:", 178.9, 0.5, 8.0, plain)->setAutoSize(true);
    placed(band.add<SystemVariable>(QStringLiteral("ppSystemVariable6"),
                                    SystemVariable::Kind::PageNumber),
           195.0, 0.5, 5.0, plain, Qt::AlignRight);
}
} // namespace

void buildInconsistencyReport(Report& report, Pipeline* pipeline) {
    Paper a4;
    a4.width = 210.079;
    a4.height = 296.863;
    a4.marginTop = 6.35;
    a4.marginLeft = 6.35;
    a4.marginRight = 6.35;
    a4.marginBottom = 19.05;
    report.setPaper(a4);
    report.setPipeline(pipeline);
    report.setDocumentName(QStringLiteral("Relação Inconsistências Contabilização"));
    header(*report.pageHeader());
    detail(*report.detail(), pipeline);
    footer(*report.pageFooter());
}

} // namespace errors
