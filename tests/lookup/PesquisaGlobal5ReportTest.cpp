/*
 * Drives the modal search dialog over five warehouses and checks the list it returns, the SQL it
 * runs and how it paints rows. Open blocks until the dialog closes, so a test first queues a
 * callback with onNextModal; the callback works the open dialog and copies what it sees into
 * locals that are checked afterwards. Where a single row is left at opening, no callback is queued
 * because the dialog answers by itself. Several tests open the same dialog twice or more, to show
 * which state is kept and which settings return to their defaults.
 */
#include "LookupFixture.h"
#include "LookupHelpers.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/Query.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/QueryTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using lookup::TF_PesquisaGlobal5Report;
using lookup::TParametrosPesquisa;
using platform::ui::GridView;
using platform::ui::onNextModal;

namespace {

// The permission condition hides warehouse 4, which belongs to company 2, so four of the five rows
// can be listed. The ATIVO column is what brings the status filter into play.
const QString kAlmoxarifados = QStringLiteral(
    "SELECT CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\", ATIVO FROM "
    "KORVA_MAT.ALMOXARIFADO WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ORDER BY NOME");
// The leading constant 0 is the field for the ticks. Nothing restricts the rows and they are
// sorted by code, so grid row n holds code n + 1.
const QString kMarcaveis =
    QStringLiteral("SELECT 0 SEL, CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\" FROM "
                   "KORVA_MAT.ALMOXARIFADO ORDER BY CODIGO_ALMOXARIFADO");

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The members are public because the act lambdas in a test reach them through a reference to this
// class, which protected access would refuse from a derived test class.
class PesquisaGlobal5ReportTest : public LookupFixture {
public:
    void SetUp() override {
        LookupFixture::SetUp();
        exec("INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('DEMO', 1)");
        // The values are code, name, company and status. In company 1, codes 1 and 2 are active
        // while 3 and 5 are inactive.
        exec("INSERT INTO KORVA_MAT.ALMOXARIFADO VALUES (1, 'Central', 1, 1), (2, 'Obras', 1, 1),"
             "(3, 'Antigo', 1, 0), (4, 'Filial', 2, 1), (5, 'Desativado sul', 1, 0)");
        // A dialog that should have closed by itself is closed here, so a fault fails, not hangs.
        QTimer::singleShot(4000, &dialog, [this] { dialog.reject(); });
    }

    GridView* view() { return child<GridView>(&dialog, "cxGrid1DBTableView1"); }
    QLineEdit* wordSearch() { return child<QLineEdit>(&dialog, "Word_Search"); }
    QCheckBox* box(const char* name) { return child<QCheckBox>(&dialog, name); }
    int rows() { return view()->model()->rowCount(); }
    // Keeps the grid's row order, so comparing the result checks the sort along with the filter.
    QStringList column(int column) {
        QStringList texts;
        for (int row = 0; row < rows(); ++row)
            texts << view()->gridModel()->cellValue(row, column).toString();
        return texts;
    }
    // Pass a row other than the current one: the selected row is painted in its own colours and
    // tells nothing about the status.
    QColor textColor(int row) { return view()->cellColors(row, 1).value().text; }
    // Ticks a row by clicking its check box.
    void tick(int row) {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the view itself.
        const QRect cell = view()->visualRect(view()->model()->index(row, 0));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void press(const char* button) { child<QToolButton>(&dialog, button)->click(); }
    void accept() { QTest::keyClick(view(), Qt::Key_Return); }

    // Sets two settings and leaves the others as the test made them. Both must be given on each
    // call, since Open puts all settings back to their defaults when it ends.
    std::unique_ptr<QStringList> open(const QString& sql, bool multi = false) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        return dialog.Open();
    }

    // Built anew for each test, so a kept search text can only come from an earlier call in the
    // same test.
    TF_PesquisaGlobal5Report dialog;
};

// The defaults that Open must restore after accepting, cancelling or failing. The field and
// operator numbers count from one.
bool isDefault(const TParametrosPesquisa& p) {
    return p.Sql.isEmpty() && p.ResultField == 1 && p.DefaultField == 2 && p.DefaultOperator == 3 &&
           p.nomeCampoAtivo.isEmpty() && p.Style == lookup::pgWordSearch &&
           !p.utilizaMultiplasSelecao;
}

} // namespace

TEST_F(PesquisaGlobal5ReportTest, OneVisibleActiveWarehouseIsChosenAsTheDialogOpens) {
    // The added condition leaves codes 1 and 3, and the default filter on active rows drops 3. The
    // one row left is accepted with all its fields, without a callback to press anything.
    const auto list = open(
        QString(kAlmoxarifados).replace("ORDER BY", "AND CODIGO_ALMOXARIFADO IN (1, 3) ORDER BY"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, (QStringList{"1", "Central", "1"}));
    EXPECT_TRUE(isDefault(dialog.parametrosPesquisa));
}

TEST_F(PesquisaGlobal5ReportTest, ASearchTextKeptFromTheLastCallNeverAnswersForTheUser) {
    onNextModal([&](QWidget*) {
        wordSearch()->setText(QStringLiteral("Obras"));
        QTest::keyClick(wordSearch(), Qt::Key_Return);
    });
    const auto first = open(kAlmoxarifados);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value(0), "2");

    // The text Obras is still in the search box and narrows the list to one row. That row must
    // wait for the user: Escape then gives nullptr, where an automatic accept would have returned
    // it.
    bool shown = false;
    int listed = -1;
    onNextModal([&](QWidget*) {
        shown = dialog.isVisible();
        listed = rows();
        QTest::keyClick(view(), Qt::Key_Escape);
    });
    EXPECT_EQ(open(kAlmoxarifados), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(listed, 1);
}

// Walks the two status boxes through active, both, inactive and neither, reading the list after
// each click, and ends by accepting with the active rows listed again.
TEST_F(PesquisaGlobal5ReportTest, StatusFilterListsAndPaintsRowsByTheirStatus) {
    QStringList shape, active, both, inactive;
    QList<QColor> activeColors, inactiveColors;
    QColor selectedText, selectedBack;
    int rowsAfterMessage = -1;
    bool panelShown = false, checkColumnHidden = false;
    onNextModal([&](QWidget*) {
        panelShown = child<QWidget>(&dialog, "pnlAtivo")->isVisible();
        // Grid column 0 is for the check boxes, so the fields start at column 1: the name is
        // column 2 and the status column 3. Both the check boxes and the status stay hidden in a
        // single selection.
        checkColumnHidden = view()->isColumnHidden(0) && view()->isColumnHidden(3);
        shape = dialog.query()->sql();
        active = column(2);
        activeColors = {textColor(1)};
        const auto selected = view()->cellColors(0, 1).value();
        selectedText = selected.text;
        selectedBack = selected.background;
        box("chkInativos")->click();
        both = column(2);
        box("chkAtivos")->click();
        inactive = column(2);
        // Only inactive rows are listed now, so row 1 is Desativado sul and must be red.
        inactiveColors = {textColor(1)};
        // With neither box ticked the search stops at a message, and Enter on the next line gives
        // the same message again. Two rows are still listed after both.
        box("chkInativos")->click();
        QTest::keyClick(wordSearch(), Qt::Key_Return);
        rowsAfterMessage = rows();
        box("chkAtivos")->click();
        accept();
    });
    const auto list = open(kAlmoxarifados);

    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(checkColumnHidden);
    ASSERT_EQ(shape.size(), 7);
    EXPECT_EQ(shape.mid(0, 4),
              (QStringList{"SELECT T.*  FROM (", kAlmoxarifados, ") T ", "/* Clausula WHERE */"}));
    // Entry 4, the line between the two markers, is left unchecked. The status condition comes
    // last, behind the sort marker, while no title has been clicked.
    EXPECT_EQ(shape.mid(5), (QStringList{"/* Clausula ORDER BY */", "AND \"ATIVO\" = 1"}));
    EXPECT_EQ(active, (QStringList{"Central", "Obras"}));
    EXPECT_EQ(activeColors, QList<QColor>{kBlack});
    EXPECT_EQ(selectedText, QColor(255, 255, 255));
    EXPECT_EQ(selectedBack, QColor(10, 36, 106));
    EXPECT_EQ(both, (QStringList{"Antigo", "Central", "Desativado sul", "Obras"}));
    EXPECT_EQ(inactive, (QStringList{"Antigo", "Desativado sul"}));
    EXPECT_EQ(inactiveColors, QList<QColor>{kRed});
    // Unticking the second box searches and complains; so does Enter in the search box.
    EXPECT_EQ(messages, QStringList(2, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(rowsAfterMessage, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, (QStringList{"1", "Central", "1"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The filter needs a real status column: its name somewhere in the statement is not enough to show
// the panel, add a condition or paint a row red.
TEST_F(PesquisaGlobal5ReportTest, WithoutAStatusColumnThereIsNoFilterAndNoRed) {
    struct Case {
        QString sql;
        QString statusName;
    };
    const Case cases[] = {
        {"SELECT CODIGO_ALMOXARIFADO \"Código\", NOME FROM KORVA_MAT.ALMOXARIFADO", ""},
        // ATIVO inside another name switches the default on, but no column carries it.
        {"SELECT CODIGO_ALMOXARIFADO \"Código\", NOME, 1 - ATIVO INATIVO "
         "FROM KORVA_MAT.ALMOXARIFADO",
         "ATIVO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // Starts at the opposite of the expected value, so the check fails if the callback does
        // not run.
        bool panelShown = true;
        int lines = 0, shown = 0;
        QString statusName;
        QList<QColor> colors;
        onNextModal([&](QWidget*) {
            panelShown = child<QWidget>(&dialog, "pnlAtivo")->isVisible();
            lines = dialog.query()->sql().size();
            shown = rows();
            statusName = dialog.parametrosPesquisa.nomeCampoAtivo;
            // Row 0 is skipped because it is selected and has its own colours, which leaves four
            // of the five rows to compare.
            for (int row = 1; row < rows(); ++row)
                colors << textColor(row);
            QTest::keyClick(view(), Qt::Key_Escape);
        });
        EXPECT_EQ(open(c.sql), nullptr);
        EXPECT_FALSE(panelShown);
        // Six lines mean that no status condition was added; with one there are seven, as in the
        // test above.
        EXPECT_EQ(lines, 6);
        EXPECT_EQ(shown, 5);
        EXPECT_EQ(statusName, c.statusName);
        EXPECT_EQ(colors, QList<QColor>(4, kBlack));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Each case works the ticks, then accepts. The result holds the codes of the ticked rows, and
// accepting without a tick gives an empty list, not the nullptr that stands for a cancel.
TEST_F(PesquisaGlobal5ReportTest, MultiSelectReturnsTheTickedRowsFromTheLocalCopy) {
    struct Case {
        const char* name;
        std::function<void(PesquisaGlobal5ReportTest&)> act;
        QStringList expected;
        int current;
    };
    const Case cases[] = {
        {"three ticks",
         [](auto& t) {
             t.tick(0);
             t.tick(2);
             t.tick(3);
         },
         {"1", "3", "4"},
         3},
        {"a search discards the ticks",
         [](auto& t) {
             t.tick(0);
             t.tick(1);
             QTest::keyClick(t.wordSearch(), Qt::Key_Return);
         },
         {},
         0},
        {"tick all", [](auto& t) { t.press("b_SelecionarTodos"); }, {"1", "2", "3", "4", "5"}, 1},
        {"tick all, untick all",
         [](auto& t) {
             t.press("b_SelecionarTodos");
             t.press("b_DesmarcarTodos");
         },
         {},
         1},
        {"invert",
         [](auto& t) {
             // Ticking row 1 and inverting leaves every row but code 2 ticked.
             t.tick(1);
             t.press("b_InverterSelecao");
         },
         {"1", "3", "4", "5"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool checkColumnShown = false, buttonsShown = false;
        QString checkCaption = "?";
        int current = -1;
        onNextModal([&](QWidget*) {
            checkColumnShown = !view()->isColumnHidden(0);
            buttonsShown = child<QWidget>(&dialog, "pnlMultiplasSelecao")->isVisible();
            checkCaption = view()->model()->headerData(0, Qt::Horizontal).toString();
            // Moves the current row to 1 before the case acts. The tick buttons must leave it
            // there, a click on a check box takes it along, and a search sends it back to row 0.
            QTest::keyClick(view(), Qt::Key_Down);
            c.act(*this);
            current = view()->currentIndex().row();
            accept();
        });
        const auto list = open(kMarcaveis, true);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list, c.expected);
        EXPECT_TRUE(checkColumnShown);
        EXPECT_TRUE(buttonsShown);
        EXPECT_EQ(checkCaption, "");
        EXPECT_TRUE(isDefault(dialog.parametrosPesquisa));
        EXPECT_EQ(current, c.current);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksTheRowAndAccepts) {
    onNextModal([&](QWidget*) {
        // Column 1 is beside the check box, so the user need not hit the box itself. Row 2 holds
        // code 3.
        const QRect cell = view()->visualRect(view()->model()->index(2, 1));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    });
    const auto list = open(kMarcaveis, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, QStringList{"3"});
}

TEST_F(PesquisaGlobal5ReportTest, MultiSelectOfOneRowReturnsEveryField) {
    const auto list = open(
        QString(kMarcaveis).replace("ORDER BY", "WHERE CODIGO_ALMOXARIFADO = 4 ORDER BY"), true);
    ASSERT_NE(list, nullptr);
    // A single row is accepted at opening, without a tick, and gives all its fields: the 0 is the
    // untouched SEL. Ticked rows give one value each instead.
    EXPECT_EQ(*list, (QStringList{"0", "4", "Filial"}));
}

TEST_F(PesquisaGlobal5ReportTest, CancelReturnsNothingAndResetsTheSettings) {
    // Escape, the cancel button and closing the window must all end the same way.
    const std::function<void()> endings[] = {[this] { QTest::keyClick(view(), Qt::Key_Escape); },
                                             [this] { press("B_Cancela"); },
                                             [this] { dialog.close(); }};
    for (const auto& end : endings) {
        // Set again on each turn, because the Open of the previous turn has already restored the
        // defaults.
        dialog.parametrosPesquisa.DefaultField = 1;
        dialog.parametrosPesquisa.DefaultOperator = 1;
        dialog.parametrosPesquisa.ResultField = 2;
        QString column, op;
        onNextModal([&](QWidget*) {
            column = child<QComboBox>(&dialog, "ComboBox1")->currentText();
            op = child<QComboBox>(&dialog, "ComboBox2")->currentText();
            end();
        });
        EXPECT_EQ(open(kMarcaveis, true), nullptr);
        // The tick field is left out of the search columns, so column 1 is the code; operator 1 is
        // Iniciado.
        EXPECT_EQ(column, "Código");
        EXPECT_EQ(op, "Iniciado");
        EXPECT_TRUE(isDefault(dialog.parametrosPesquisa));
        EXPECT_FALSE(dialog.query()->active());
    }
}

// Open must swallow both failures: the caller sees only nullptr, with no message and no entry in
// the error list.
TEST_F(PesquisaGlobal5ReportTest, FailuresInsideOpenBecomeNoResult) {
    const QString statements[] = {
        QStringLiteral("SELECT * FROM KORVA_MAT.NAO_EXISTE"),
        QStringLiteral("SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K FROM DUAL"),
    };
    for (const QString& sql : statements) {
        // A value that differs from the default, so that isDefault proves the reset on the failing
        // path too.
        dialog.parametrosPesquisa.nomeCampoAtivo = "X";
        EXPECT_EQ(open(sql), nullptr);
        EXPECT_TRUE(isDefault(dialog.parametrosPesquisa));
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PesquisaGlobal5ReportTest, ColumnsFitTheirContentFromFourSearchColumnsOn) {
    struct Case {
        QString sql;
        bool autoWidths;
        int shownColumns;
    };
    // Neither count includes the hidden status column. Two search columns share the width
    // automatically, while four switch that off.
    const Case cases[] = {
        {kAlmoxarifados, true, 2},
        {"SELECT CODIGO_ALMOXARIFADO A, NOME B, CODIGO_EMPRESA C, NOME D, ATIVO "
         "FROM KORVA_MAT.ALMOXARIFADO",
         false, 4},
    };
    for (const Case& c : cases) {
        // Starts inverted, so a callback that does not run cannot pass the check.
        bool autoWidths = !c.autoWidths;
        int shown = 0;
        onNextModal([&](QWidget*) {
            autoWidths = view()->autoColumnWidths();
            for (int i = 0; i < view()->model()->columnCount(); ++i)
                shown += view()->isColumnHidden(i) ? 0 : 1;
            QTest::keyClick(view(), Qt::Key_Escape);
        });
        open(c.sql);
        EXPECT_EQ(autoWidths, c.autoWidths);
        EXPECT_EQ(shown, c.shownColumns);
    }
}
