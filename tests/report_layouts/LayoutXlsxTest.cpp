#include "LayoutFixture.h"
#include "XlsxCells.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ExactSum.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <charconv>
#include <tuple>

using namespace platform::report;

class LayoutXlsxTest : public LayoutFixture {
protected:
    // Prints the named layout and returns the cells of its page sheet as lines of reference, type,
    // value and, where present, format and bold mark, such as "F24 | n | 760.7 |
    // #,##0.00;-#,##0.00 | b". The suffix matters: the same printToFile call writes a PDF for a
    // .pdf name.
    QStringList write(const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name) + ".xlsx");
        layout(name).printToFile(file);
        return xlsxCells(file);
    }

    // One unit of one material of cost object 101 for a family, at a value: a bar of the chart.
    void addFamilyValue(const char* familia, int codigo, double valor) {
        add({.familia = familia,
             .objeto = "101 - MANUTENÇÃO",
             .codigoObjeto = 101,
             .codigoFamilia = codigo,
             .codigoMaterial = 5000,
             .material = "CABO",
             .unidade = "M",
             .quantidade = 1,
             .valor = valor,
             .unitario = valor});
    }

    // googletest builds a new fixture for each test, so equal file names in two tests do not
    // collide, and the folder is deleted with the fixture.
    QTemporaryDir folder;
};

// The header block once, the captions, then one row per printed line in reading order: the
// two group headings, the details and both levels of totals, the grand total; numbers as
// numbers in the layout's formats.
TEST_F(LayoutXlsxTest, FullLayoutReadsAsOneTableUnderItsCaptions) {
    add({.familia = "1 - MATERIAIS ELÉTRICOS",
         .objeto = "101 - MANUTENÇÃO",
         .codigoMaterial = 5001,
         .material = "CABO FLEXÍVEL",
         .unidade = "M",
         .quantidade = 10,
         .valor = 1234.5,
         .unitario = 123.45});
    add({.familia = "1 - MATERIAIS ELÉTRICOS",
         .objeto = "101 - MANUTENÇÃO",
         .codigoMaterial = 5002,
         .material = "DISJUNTOR",
         .unidade = "UN",
         .quantidade = -4,
         .valor = -493.8,
         .unitario = 123.45});
    add({.familia = "2 - LIMPEZA",
         .objeto = "102 - OBRAS",
         .codigoMaterial = 7001,
         .material = "SABÃO",
         .unidade = "KG",
         .quantidade = 2.5,
         .valor = 20,
         .unitario = 8});
    component("lblFamilia4")->setCaption("(0) - <Todos>");
    empresa->moveTo(1);

    const QStringList cells = write("ppReport_FOM");

    const QString number = "#,##0.00;-#,##0.00";
    // Dates are day serials: 45352 is 01/03/2024 and 45382 is 31/03/2024. Row 11 is left blank
    // between header and captions. Rows 17 and 18 total the cost object and then the family, 10 -
    // 4 = 6 and 1234.5 - 493.8 = 740.7; row 24 adds the second family, 6 + 2.5 = 8.5 and 740.7 +
    // 20 = 760.7.
    const QStringList expected = {"A1 | s | Consumo por Objeto de Custo | b",
                                  "A2 | s | Empresa: | b",
                                  "B2 | s | CONSTRUTORA EXEMPLO LTDA",
                                  "A3 | s | Período: | b",
                                  "B3 | n | 45352 | dd/mm/yyyy",
                                  "C3 | s | a",
                                  "D3 | n | 45382 | dd/mm/yyyy",
                                  "A4 | s | Família: | b",
                                  "B4 | s | (0) - <Todos>",
                                  "A5 | s | Grupo: | b",
                                  "B5 | s | -",
                                  "A6 | s | Material: | b",
                                  "B6 | s | -",
                                  "A7 | s | Objetos de Custo: | b",
                                  "B7 | s | -",
                                  "A8 | s | Almoxarifado: | b",
                                  "B8 | s | -",
                                  "A9 | s | Valor Unitário Por: | b",
                                  "B9 | s | -",
                                  "A10 | s | Materiais: | b",
                                  "B10 | s | -",
                                  "C10 | s | SUP051 | b",
                                  "A12 | s | Código | b",
                                  "B12 | s | Material | b",
                                  "C12 | s | Und | b",
                                  "D12 | s | Quantidade | b",
                                  "E12 | s | Valor Unitário | b",
                                  "F12 | s | Valor | b",
                                  "A13 | s | Família: 1 - MATERIAIS ELÉTRICOS | b",
                                  "A14 | s | Objeto Custo: 101 - MANUTENÇÃO",
                                  "A15 | n | 5001 | General",
                                  "B15 | s | CABO FLEXÍVEL",
                                  "C15 | s | M",
                                  "D15 | n | 10 | " + number,
                                  "E15 | n | 123.45 | #,##0.000;-#,##0.000",
                                  "F15 | n | 1234.5 | " + number,
                                  "A16 | n | 5002 | General",
                                  "B16 | s | DISJUNTOR",
                                  "C16 | s | UN",
                                  "D16 | n | -4 | " + number,
                                  "E16 | n | 123.45 | #,##0.000;-#,##0.000",
                                  "F16 | n | -493.8 | " + number,
                                  "D17 | n | 6 | " + number,
                                  "F17 | n | 740.7 | " + number,
                                  "D18 | n | 6 | " + number + " | b",
                                  "F18 | n | 740.7 | " + number + " | b",
                                  "A19 | s | Família: 2 - LIMPEZA | b",
                                  "A20 | s | Objeto Custo: 102 - OBRAS",
                                  "A21 | n | 7001 | General",
                                  "B21 | s | SABÃO",
                                  "C21 | s | KG",
                                  "D21 | n | 2.5 | " + number,
                                  "E21 | n | 8 | #,##0.000;-#,##0.000",
                                  "F21 | n | 20 | " + number,
                                  "D22 | n | 2.5 | " + number,
                                  "F22 | n | 20 | " + number,
                                  "D23 | n | 2.5 | " + number + " | b",
                                  "F23 | n | 20 | " + number + " | b",
                                  "A24 | s | Total | b",
                                  "D24 | n | 8.5 | " + number + " | b",
                                  "F24 | n | 760.7 | " + number + " | b"};
    // Comparing the whole list also catches an additional cell, a repeated caption or a changed
    // order, which separate lookups would let through.
    EXPECT_EQ(cells, expected);
}

// The analytic layout: a date is a date value in its display format; the captions come
// from the movement-kind heading, which is not repeated as a row.
TEST_F(LayoutXlsxTest, AnalyticLayoutKeepsDatesAsDates) {
    // The entry date 45366.5 is noon of 15/03/2024. The cell must keep the half day although its
    // format shows the date alone, so a rounded serial fails below.
    add({.familia = "1 - MATERIAIS",
         .objeto = "101 - MANUTENÇÃO",
         .codigoMaterial = 5001,
         .material = "CABO",
         .unidade = "M",
         .quantidade = 1,
         .valor = 2,
         .unitario = 2,
         .tipo = "R",
         .descTipo = "REQUISIÇÃO",
         .documento = "900",
         .usuario = "ANA",
         .dataEntrada = 45366.5});
    empresa->moveTo(1);

    const QStringList cells = write("ppReport_FAnalitico");

    EXPECT_TRUE(cells.contains("A12 | s | Data | b")) << cells.join('\n').toStdString();
    EXPECT_TRUE(cells.contains("K12 | s | Valor | b"));
    EXPECT_TRUE(cells.contains("A15 | s | Tipo: REQUISIÇÃO | b"));
    EXPECT_TRUE(cells.contains("A16 | n | 45366.5 | dd/mm/yyyy"));
    EXPECT_TRUE(cells.contains("B16 | s | 900"));
    EXPECT_TRUE(cells.contains("K16 | n | 2 | #,##0.00;-#,##0.00"));
}

namespace {
// A cell's number as the page prints it, through the layout's own display format.
QString printed(const QString& value, const QString& format) {
    const double number = value.toDouble();
    // Dates are told apart by the year in their format, and this comes before the numeric branches
    // because a date cell holds a plain serial number too.
    if (format.contains(QLatin1String("yy")))
        return DisplayFormat::formatDateTime(number, format);
    // Codes carry no thousands separator, so 5001 stays "5001".
    if (format == QLatin1String("General"))
        return QString::number(number, 'f', 0);
    // Turns the workbook's pattern into the layout's notation: "#,##0.00;-#,##0.00" becomes
    // "#,0.00;-#,0.00", in both the positive and the negative section. The copy is needed because
    // replace changes the string it is called on.
    return DisplayFormat::formatNumber(number, QString(format).replace("#,##0", "#,0"));
}

// The digits of the shortest decimal that reads back as the double a reader takes the cell for.
int significantDigits(const QString& cell) {
    char text[40];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // a binary tail becomes visible: 67563.85500000001 has 16 digits, 67563.855 has 8. The result
    // has no terminating zero, hence the explicit length on the next line.
    const auto written = std::to_chars(text, text + sizeof text, cell.toDouble());
    QString value = QString::fromLatin1(text, written.ptr - text);
    value.remove('-').remove('.');
    // Zeros at either end only place the decimal point: 0.1 has become "01" and counts as one
    // digit, 5000 counts as one as well. A plain 0 ends up empty and counts as none.
    while (value.startsWith('0'))
        value.remove(0, 1);
    while (value.endsWith('0'))
        value.chop(1);
    return static_cast<int>(value.size());
}

// Counts how often each word separated by white space occurs in the PDF's text. The counts matter,
// not just the presence, because the caller uses up one occurrence for each cell.
QMap<QString, int> pdfWords(const QString& file) {
    QProcess process;
    process.start("pdftotext", {file, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    QMap<QString, int> words;
    for (const QString& word :
         QString::fromUtf8(process.readAllStandardOutput()).split(QRegularExpression("\\s+")))
        ++words[word];
    return words;
}
} // namespace

// Amounts whose binary sums carry tails (16483.648 + 26501.631 + 24578.576 is 67563.85500000001
// in doubles): every total is the exact decimal sum, and every numeric cell of every layout,
// formatted as the page formats it, is a figure the PDF prints. Each number fits its column
// with room to spare (readers show "###" otherwise): a digit, comma, point, minus or slash is
// never wider than the width unit, a digit of the workbook's font (scripts/check-workbooks
// shows the workbooks in LibreOffice).
TEST_F(LayoutXlsxTest, EveryNumberIsAFigureOfThePage) {
    // The first three belong to cost object 101 and add up to 67563.855. With the other two, 0.1 -
    // 9876543.2 = -9876543.1, the grand total is -9808979.245, the value looked for further down.
    const double valores[] = {16483.648, 26501.631, 24578.576, 0.1, -9876543.2};
    for (int i = 0; i < 5; ++i)
        add({.familia = "1 - MATERIAIS",
             .objeto = i < 3 ? "101 - MANUTENÇÃO" : "102 - OBRAS",
             .codigoObjeto = i < 3 ? 101 : 102,
             .codigoFamilia = 1,
             .codigoMaterial = 5000 + i,
             .material = "CABO",
             .unidade = "M",
             .quantidade = valores[i],
             .valor = valores[i],
             .unitario = 1,
             .tipo = "R",
             .descTipo = "REQUISIÇÃO",
             .documento = "900",
             .usuario = "ANA"});
    empresa->moveTo(1);

    // The rows fill the movement kind, document and user as well, so that the same data serves
    // summary and analytic layouts alike. The trace adds the layout's name to a failure inside the
    // loop.
    for (Report* report : layouts->layouts()) {
        const QString name = report->objectName();
        SCOPED_TRACE(name.toStdString());
        const QString pdf = folder.filePath(name + ".pdf");
        report->printToFile(pdf);
        // Not const, since the loop below takes words out of it.
        QMap<QString, int> words = pdfWords(pdf);
        const QString file = folder.filePath(name + ".xlsx");
        report->printToFile(file);
        QMap<QString, double> widths;
        // With "--cols" each line is a column's letters and its width, such as "K | 14". A column
        // missing from the map later reads as width 0 and fails the width check.
        for (const QString& line : xlsxCells(file, {}, "--cols"))
            widths[line.section(" | ", 0, 0)] = line.section(" | ", 1).toDouble();
        int numbers = 0;
        bool grandTotal = false;
        for (const QString& line : xlsxCells(file)) {
            const QStringList cell = line.split(" | ");
            if (cell[1] != "n")
                continue;
            ++numbers;
            // An exact comparison on purpose: the decimal total converts to the same double as
            // this literal, whereas a sum with a binary tail would differ from it.
            grandTotal = grandTotal || cell[2].toDouble() == -9808979.245;
            // A decimal of up to 15 significant digits survives the trip through a double, so more
            // than 15 means that a cell carries the remainder of a binary sum.
            EXPECT_LE(significantDigits(cell[2]), 15) << line.toStdString();
            const QString figure = printed(cell[2], cell[3]);
            // The letters before the first digit name the column: "K16" gives "K".
            const QString column = cell[0].left(cell[0].indexOf(QRegularExpression("\\d")));
            // One unit beyond the text is required: "-9.876.543,20" has 13 characters and needs a
            // width of at least 14.
            EXPECT_GE(widths.value(column), figure.size() + 1) << line.toStdString();
            // Takes one printed occurrence per cell. If a figure is in two cells but on the page
            // once, the second finds a count of 0 and fails, as does a figure the page does not
            // print at all.
            EXPECT_GT(words[figure]--, 0)
                << line.toStdString() << " printed " << figure.toStdString();
        }
        // Guards against a loop that passes because it met few numeric cells or none.
        EXPECT_GT(numbers, 10);
        EXPECT_TRUE(grandTotal);
    }
}

// The "Dados" sheet: a row per detail line, every key in its own column, typed figures whose
// sum is the grand total; "Parâmetros" lists the report's document information. The page
// sheet's rows carry outline levels under their family and cost-object headings.
TEST_F(LayoutXlsxTest, AnalysisSheetsBesideThePage) {
    // These add up to 72359.805. Two rows fall in family 1 and one in family 2, so the last is row
    // 4 of "Dados", below the caption row.
    const double valores[] = {23953.37, 23913.13, 24493.305};
    for (int i = 0; i < 3; ++i)
        add({.familia = i < 2 ? "1 - MATERIAIS" : "2 - LIMPEZA",
             .objeto = "101 - MANUTENÇÃO",
             .codigoObjeto = 101,
             .codigoFamilia = i < 2 ? 1 : 2,
             .codigoMaterial = 5000 + i,
             .material = "CABO",
             .unidade = "M",
             .quantidade = 1,
             .valor = valores[i],
             .unitario = valores[i]});
    empresa->moveTo(1);
    Report& report = layout("ppReport_FOM");
    DocumentInfo info;
    info.title = "Consumo por Objeto de Custo";
    info.author = "KORVA";
    info.creator = "Korva Consumo por Objeto de Custo 1.0.0";
    info.parameters = {{"Empresa", "CONSTRUTORA EXEMPLO LTDA"},
                       {"Valor Unitário Por", "Custo médio"}};
    // Has to come before printing, since "Parâmetros" takes the title, author, creator and
    // parameters from here.
    report.setDocumentInfo(info);
    const QString file = folder.filePath("fom.xlsx");
    report.printToFile(file);

    const QStringList dados = xlsxCells(file, "Dados");
    EXPECT_EQ(dados.mid(0, 4),
              (QStringList{"A1 | s | Código Família | b", "B1 | s | Família | b",
                           "C1 | s | Objeto de Custo | b", "D1 | s | Código Material | b"}))
        << dados.join('\n').toStdString();
    EXPECT_TRUE(dados.contains("B4 | s | 2 - LIMPEZA"));
    EXPECT_TRUE(dados.contains("N4 | n | 24493.305 | #,##0.00;-#,##0.00"));
    ExactSum valor;
    // Column N holds the value of each detail line. Asking for type n leaves out the caption in
    // N1, and the third field is passed on as text, with the digits the cell listing shows.
    for (const QString& line : dados.filter(QRegularExpression("^N\\d+ \\| n")))
        valor.add(platform::db::Variant(line.section(" | ", 2, 2)));
    EXPECT_EQ(valor.value(), 72359.805);
    // Cells are listed row by row and left to right, so the last one is the value column of the
    // closing total row.
    const QString total = xlsxCells(file).last(); // the grand total of VALOR
    EXPECT_EQ(total.section(" | ", 2, 2).toDouble(), valor.value()) << total.toStdString();

    const QStringList parametros = xlsxCells(file, "Parâmetros");
    // The rows follow a fixed order: title, the parameters as they were given, author, emission,
    // creator. Two parameters fill rows 2 and 3, which puts the author in row 4 and the creator in
    // row 6.
    for (const char* expected :
         {"A1 | s | Relatório | b", "B1 | s | Consumo por Objeto de Custo",
          "B2 | s | CONSTRUTORA EXEMPLO LTDA", "A3 | s | Valor Unitário Por | b", "B4 | s | KORVA",
          "A5 | s | Emissão | b", "B6 | s | Korva Consumo por Objeto de Custo 1.0.0"})
        EXPECT_TRUE(parametros.contains(QString::fromUtf8(expected)))
            << expected << '\n'
            << parametros.join('\n').toStdString();

    // Each line is a row and its outline level. Cost-object headings (14, 20) and family totals
    // (18, 23) are at level 1, details and cost-object totals at level 2. The family headings in
    // rows 13 and 19 and the grand total in row 24 have no level and are not listed, so they stay
    // visible when the outline is collapsed.
    EXPECT_EQ(xlsxCells(file, {}, "--levels"),
              (QStringList{"14 | 1", "15 | 2", "16 | 2", "17 | 2", "18 | 1", "20 | 1", "21 | 2",
                           "22 | 2", "23 | 1"}));
}

namespace {
// A part of an XLSX file; empty when the file has no such part.
QString part(const QString& file, const QString& name) {
    QProcess reader;
    // The file and part names go in as arguments instead of being pasted into the script, so no
    // character in a path needs quoting. Checking namelist first turns an absent part into empty
    // output, which the test for a layout without a chart relies on.
    reader.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "book = zipfile.ZipFile(sys.argv[1])\n"
                             "if sys.argv[2] in book.namelist():\n"
                             "    sys.stdout.write(book.read(sys.argv[2]).decode())\n",
                             file, name});
    EXPECT_TRUE(reader.waitForFinished(30000));
    return QString::fromUtf8(reader.readAllStandardOutput());
}
} // namespace

// A summary layout's workbook carries its chart on "Gráfico": the families by value with the
// cumulative share as formulas, and a chart of bars over the values and a line over the share
// on a right axis in %. A detailed layout's workbook has no chart.
TEST_F(LayoutXlsxTest, SummaryWorkbookCarriesTheChartOverItsTable) {
    // Family 1 comes in two rows that must merge into one bar of 150. The families are added in
    // code order, so the expected order 300, 150, 50 shows the sort by value. Of the total 500 the
    // shares run 300/500 = 0.6, 450/500 = 0.9 and 1.
    const std::tuple<const char*, int, double> linhas[] = {{"1 - MATERIAIS", 1, 100},
                                                           {"1 - MATERIAIS", 1, 50},
                                                           {"2 - LIMPEZA", 2, 300},
                                                           {"3 - ESCRITÓRIO", 3, 50}};
    for (const auto& [familia, codigo, valor] : linhas)
        addFamilyValue(familia, codigo, valor);
    empresa->moveTo(1);
    const QString file = folder.filePath("grafico.xlsx");
    layout("ppReport_FM").printToFile(file);

    const QStringList cells = xlsxCells(file, "Gráfico");
    const QString number = "#,##0.00;-#,##0.00";
    const QStringList expected = {"A1 | s | Família | b",     "B1 | s | Valor | b",
                                  "C1 | s | % Acumulado | b", "A2 | s | 2 - LIMPEZA",
                                  "B2 | n | 300 | " + number, "C2 | n | 0.6 | 0.0%",
                                  "A3 | s | 1 - MATERIAIS",   "B3 | n | 150 | " + number,
                                  "C3 | n | 0.9 | 0.0%",      "A4 | s | 3 - ESCRITÓRIO",
                                  "B4 | n | 50 | " + number,  "C4 | n | 1 | 0.0%",
                                  "A5 | s | Total | b",       "B5 | n | 500 | " + number + " | b"};
    EXPECT_EQ(cells, expected);
    const QString sheet = part(file, "xl/worksheets/sheet2.xml");
    // This is the formula of row 3. The start of the running sum is locked at row 2 while its end
    // moves with the row, and the divisor is locked on all families. The condition gives 0 instead
    // of a division when the sum is not positive. In the XML its > is written as an entity.
    EXPECT_TRUE(sheet.contains("<f>IF(SUM(B$2:B$4)&gt;0,SUM(B$2:B3)/SUM(B$2:B$4),0)</f>"))
        << sheet.toStdString();
    EXPECT_TRUE(part(file, "xl/workbook.xml").contains("name=\"Gráfico\""));

    const QString chart = part(file, "xl/charts/chart1.xml");
    EXPECT_TRUE(chart.contains("<c:barChart>")) << chart.toStdString();
    EXPECT_TRUE(chart.contains("<c:lineChart>"));
    // The three ranges stop at row 4: the total in row 5 would otherwise appear as a bar of its
    // own.
    EXPECT_TRUE(chart.contains("<c:f>'Gráfico'!$A$2:$A$4</c:f>"));
    EXPECT_TRUE(chart.contains("<c:f>'Gráfico'!$B$2:$B$4</c:f>"));
    EXPECT_TRUE(chart.contains("<c:f>'Gráfico'!$C$2:$C$4</c:f>"));
    // The search text joins both elements, so the percent format has to belong to the axis on the
    // right and not to the one for the values.
    EXPECT_TRUE(chart.contains("<c:axPos val=\"r\"/><c:numFmt formatCode=\"0%\""));
    EXPECT_TRUE(chart.contains("Consumo por Família"));
    EXPECT_FALSE(chart.contains("<c:dPt>")); // every bar is a family: none is grey

    // The rows are the same as above, so the missing chart is due to the layout and not to the
    // data.
    const QString analitico = folder.filePath("analitico.xlsx");
    layout("ppReport_FAnalitico").printToFile(analitico);
    EXPECT_FALSE(part(analitico, "xl/workbook.xml").contains("Gráfico"));
    EXPECT_EQ(part(analitico, "xl/charts/chart1.xml"), QString());
}

// Series (the months of the month view here) are columns of their own named as in the legend;
// stacked ones are followed by their total, over which the cumulative share runs.
TEST_F(LayoutXlsxTest, TheChartsSeriesAreColumnsOfTheirOwn) {
    addFamilyValue("1 - MATERIAIS", 1, 100);
    addFamilyValue("2 - LIMPEZA", 2, 300);
    empresa->moveTo(1);
    Report& report = layout("ppReport_FM");
    Report::ChartSpec spec = report.chart();
    spec.series = {{"VALOR", "jan/2026"}, {"VALOR", "fev/2026"}};
    spec.stacked = true;
    report.setChart(spec);
    const QString file = folder.filePath("series.xlsx");
    report.printToFile(file);

    const QStringList cells = xlsxCells(file, "Gráfico");
    ASSERT_GE(cells.size(), 10);
    EXPECT_EQ(cells.mid(0, 5),
              (QStringList{"A1 | s | Família | b", "B1 | s | jan/2026 | b", "C1 | s | fev/2026 | b",
                           "D1 | s | Total | b", "E1 | s | % Acumulado | b"}));
    EXPECT_EQ(cells.mid(6, 3),
              (QStringList{"B2 | n | 300 | #,##0.00;-#,##0.00", "C2 | n | 300 | #,##0.00;-#,##0.00",
                           "D2 | n | 300 | #,##0.00;-#,##0.00"}));
    const QString sheet = part(file, "xl/worksheets/sheet2.xml");
    EXPECT_TRUE(sheet.contains("<f>IF(SUM(D$2:D$3)&gt;0,SUM(D$2:D2)/SUM(D$2:D$3),0)</f>"))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<f>SUM(C2:C3)</f>"));
    const QString chart = part(file, "xl/charts/chart1.xml");
    EXPECT_TRUE(chart.contains("<c:grouping val=\"stacked\"/>")) << chart.toStdString();
    EXPECT_TRUE(chart.contains("<c:overlap val=\"100\"/>"));
    for (const char* range : {"$B$2:$B$3", "$C$2:$C$3", "$E$2:$E$3"})
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>'Gráfico'!") + range + "</c:f>")) << range;
    EXPECT_TRUE(chart.contains("F79646")); // the second series' colour, as in the preview
}

// Past the 15 largest, the rest is one bar "Outros", grey as in the preview.
TEST_F(LayoutXlsxTest, TheChartsBarOfTheRestIsGrey) {
    // Values run from 100 to 1700, so the 15 largest are families 17 down to 3. Families 2 and 1
    // are left for the rest, 200 + 100 = 300.
    for (int codigo = 1; codigo <= 17; ++codigo) {
        const std::string familia = std::to_string(codigo) + " - FAMÍLIA";
        addFamilyValue(familia.c_str(), codigo, 100.0 * codigo);
    }
    empresa->moveTo(1);
    const QString file = folder.filePath("outros.xlsx");
    layout("ppReport_FM").printToFile(file);

    // Row 1 holds the captions and rows 2 to 16 the 15 families, which leaves row 17 for the rest.
    EXPECT_TRUE(xlsxCells(file, "Gráfico").contains("A17 | s | Outros"));
    const QString chart = part(file, "xl/charts/chart1.xml");
    // Point indexes count from 0, so 15 is the sixteenth bar. The count below makes sure that no
    // family's bar has a point style of its own.
    EXPECT_TRUE(chart.contains("<c:dPt><c:idx val=\"15\"/>")) << chart.toStdString();
    EXPECT_EQ(chart.count("<c:dPt>"), 1);
}
