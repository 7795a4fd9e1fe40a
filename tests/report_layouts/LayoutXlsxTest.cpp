#include "LayoutFixture.h"
#include "XlsxCells.h"

#include <QTemporaryDir>

using namespace platform::report;

class LayoutXlsxTest : public LayoutFixture {
protected:
    QStringList write(const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name) + ".xlsx");
        layout(name).printToFile(file);
        return xlsxCells(file);
    }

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
    EXPECT_EQ(cells, expected);
}

// The analytic layout: a date is a date value in its display format; the captions come
// from the movement-kind heading, which is not repeated as a row.
TEST_F(LayoutXlsxTest, AnalyticLayoutKeepsDatesAsDates) {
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
