/*
 * Covers two relatives of the search dialog that differ in how they get their statement. One takes
 * it as an argument of Open and wraps conditions around it; the other runs the statement already
 * set in its query and fills the WordSearch parameter that the statement contains. Both block
 * while open, so the callbacks queued with onNextModal do the typing and record what is checked
 * later.
 */
#include "LookupFixture.h"
#include "LookupHelpers.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "platform/db/Query.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using lookup::pgSingle;
using lookup::pgWordSearch;
using lookup::TF_PesquisaGlobal;
using lookup::TF_PesquisaGlobal2;
using platform::db::Variant;
using platform::ui::GridView;
using platform::ui::onNextModal;

namespace {

// ROWID comes first here, so the code is field 2 and the name field 3.
const QString kItens = QStringLiteral(
    "SELECT ROWID, CODIGO \"Código\", NOME \"Material\" FROM KORVA_MAT.ITEM_PESQUISA "
    "ORDER BY CODIGO");
// The name is upper-cased in the statement, so the dialog has to bind upper-case text for a match.
const QString kComParametro =
    QStringLiteral("SELECT CODIGO, NOME FROM KORVA_MAT.ITEM_PESQUISA WHERE UPPER(NOME) LIKE "
                   ":WordSearch ORDER BY CODIGO");

void clickTitle(GridView* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, 4));
}

class PesquisaGlobal2Test : public LookupFixture {
protected:
    GridView* grid() { return child<GridView>(&dialog, "DBGrid1"); }
    TF_PesquisaGlobal2 dialog;
};

class PesquisaGlobalTest : public LookupFixture {
protected:
    GridView* grid() { return child<GridView>(&dialog, "DBGrid1"); }
    QLineEdit* wordSearch() { return child<QLineEdit>(&dialog, "Word_Search"); }
    // Reads the codes in the order shown. It works only inside a callback, since the query is
    // closed once Open returns.
    QList<int> codes() {
        QList<int> list;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            list << dialog.query()->value(row, 0).toInt();
        return list;
    }
    TF_PesquisaGlobal dialog;
};

} // namespace

// This dialog has its own habits: ROWID stays visible and searchable, and a single hit waits for
// the user.
TEST_F(PesquisaGlobal2Test, OperatorsStartWithContendoAndOneHitStaysOpen) {
    QString op, column;
    QStringList columns;
    bool rowidShown = false, stillOpen = false, gridFocused = false, searchFocused = false;
    int shown = 0;
    QString orderLine;
    onNextModal([&](QWidget*) {
        auto* combo = child<QComboBox>(&dialog, "ComboBox1");
        for (int i = 0; i < combo->count(); ++i)
            columns << combo->itemText(i);
        column = combo->currentText();
        op = child<QComboBox>(&dialog, "ComboBox2")->currentText();
        rowidShown = !grid()->isColumnHidden(0);
        searchFocused = dialog.focusWidget() == child<QLineEdit>(&dialog, "Word_Search");
        auto* search = child<QLineEdit>(&dialog, "Word_Search");
        search->setText("porca");
        QTest::keyClick(search, Qt::Key_Return);
        stillOpen = dialog.isVisible();
        shown = grid()->model()->rowCount();
        // The search moves the focus to the grid, so one more Enter would accept the hit.
        gridFocused = dialog.focusWidget() == grid();
        // Grid columns count from zero, so 2 is Material.
        clickTitle(grid(), 2);
        orderLine = dialog.query()->sql().last();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    // Returns field 2, the code, and starts on column 3, Material. Operator 1 is Contendo here.
    const Variant result = dialog.Open(kItens, 2, 3, 1, pgWordSearch);

    EXPECT_EQ(op, "Contendo");
    EXPECT_EQ(columns, (QStringList{"ROWID", "Código", "Material"}));
    EXPECT_EQ(column, "Material");
    EXPECT_TRUE(rowidShown);
    EXPECT_TRUE(searchFocused);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(orderLine, "ORDER BY \"Material\"");
    EXPECT_EQ(result.toInt(), 3);
    // The list counts from zero, so = is operator number 4.
    EXPECT_EQ(TF_PesquisaGlobal2::operadores().value(3), "=");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// F3 must do nothing while the search action is disabled, which leaves the statement at its five
// opening lines. The row chosen with Down is dropped by Escape.
TEST_F(PesquisaGlobal2Test, SingleModeHidesTheSearchAndCancelReturnsNull) {
    bool panelHidden = false;
    int afterF3 = 0;
    onNextModal([&](QWidget*) {
        panelHidden = child<QWidget>(&dialog, "Panel1")->isHidden() &&
                      !child<QAction>(&dialog, "Pesquisar1")->isEnabled();
        QTest::keyClick(grid(), Qt::Key_F3);
        afterF3 = dialog.query()->sql().size();
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open(kItens, 2, 2, 1, pgSingle).isNull());
    EXPECT_TRUE(panelHidden);
    EXPECT_EQ(afterF3, 5);
}

TEST_F(PesquisaGlobalTest, SearchModesBindTheUpperCasedText) {
    struct Case {
        const char* radio;
        QString text;
        QString bound;
        QList<int> codes;
    };
    // The three buttons mean contains, starts with and ends with. The text is trimmed and
    // upper-cased before the wildcards are added, so a padded parafuso becomes %PARAFUSO%.
    const Case cases[] = {
        {"RadioButton1", " parafuso ", "%PARAFUSO%", {1, 2}},
        {"RadioButton2", "porc", "PORC%", {3}},
        {"RadioButton3", "Lisa", "%LISA", {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // The statement belongs to the query and not to the call, so it is set before each Open.
        dialog.query()->setSql({kComParametro});
        QString bound, startText = "?";
        QList<int> found;
        int atShow = 0;
        onNextModal([&](QWidget*) {
            startText = wordSearch()->text();
            atShow = grid()->model()->rowCount();
            child<QRadioButton>(&dialog, c.radio)->setChecked(true);
            wordSearch()->setText(c.text);
            QTest::keyClick(wordSearch(), Qt::Key_Return);
            bound = dialog.query()->paramByName("wordsearch").value().toString();
            found = codes();
            QTest::keyClick(grid(), Qt::Key_Escape);
        });
        EXPECT_TRUE(dialog.Open().isNull());
        // From the second turn on this shows that Open clears the text of the previous call.
        EXPECT_EQ(startText, "");
        // The empty search lists all seven items before anything is typed.
        EXPECT_EQ(atShow, 7);
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(found, c.codes);
    }
}

TEST_F(PesquisaGlobalTest, TitleSortAlternatesAndKeepsTheSearch) {
    dialog.query()->setSql({kComParametro});
    QList<QList<int>> orders;
    QStringList texts;
    onNextModal([&](QWidget*) {
        wordSearch()->setText("parafuso");
        QTest::keyClick(wordSearch(), Qt::Key_Return);
        // Three clicks on the same title give ascending, descending and ascending again, each over
        // the two rows found by the search.
        for (int i = 0; i < 3; ++i) {
            clickTitle(grid(), 1);
            orders << codes();
            texts << dialog.query()->sqlText();
        }
        // The last order is 2, 1, so one step down selects item 1.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    dialog.setResultField(2);
    const Variant result = dialog.Open();

    EXPECT_EQ(orders, (QList<QList<int>>{{2, 1}, {1, 2}, {2, 1}}));
    ASSERT_EQ(texts.size(), 3);
    // The statement's own sort by code is replaced, not extended, while its condition and
    // parameter stay. The closing comment in the SQL names the current direction.
    const QString where = " where UPPER(NOME) LIKE :WordSearch order by \"NOME\"";
    EXPECT_TRUE(texts[0].endsWith(where + " ASC /* ORDER ASC */")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].endsWith(where + " DESC /* ORDER DESC */")) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].endsWith(where + " ASC /* ORDER ASC */")) << texts[2].toStdString();
    EXPECT_EQ(result.toString(), "Parafuso sextavado");
    // GetResults counts fields from one and still answers for the accepted row after the query has
    // closed. Field 3 does not exist and gives null.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 1);
    EXPECT_EQ(dialog.GetResults(2).toString(), "Parafuso sextavado");
    EXPECT_TRUE(dialog.GetResults(3).isNull());
    EXPECT_FALSE(dialog.query()->active());
}

TEST_F(PesquisaGlobalTest, AFailedSortFallsBackToThePreviousStatement) {
    // The quoted text contains the words order by, so the sort that the click writes into this
    // statement fails.
    const QString sql = QStringLiteral(
        "SELECT CODIGO, NOME, 'x order by y' OBS FROM KORVA_MAT.ITEM_PESQUISA ORDER BY CODIGO");
    dialog.query()->setSql({sql});
    // The statement has no WordSearch parameter to fill, and the search panel is hidden.
    dialog.setWordSearch(false);
    QString after;
    int shown = 0;
    bool panelHidden = false;
    onNextModal([&](QWidget*) {
        panelHidden = child<QWidget>(&dialog, "Panel1")->isHidden();
        clickTitle(grid(), 1);
        after = dialog.query()->sqlText();
        shown = grid()->model()->rowCount();
        QTest::keyClick(grid(), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_TRUE(panelHidden);
    EXPECT_EQ(messages, QStringList{"Erro no filtro!"});
    // The previous statement is back and has been run again, so all seven rows are listed. The
    // user sees one message, and nothing goes to the error list.
    EXPECT_EQ(after, sql);
    EXPECT_EQ(shown, 7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
