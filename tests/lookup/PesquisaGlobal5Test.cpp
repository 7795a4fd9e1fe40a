#include "LookupFixture.h"
#include "LookupHelpers.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/QueryTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using lookup::pgSingle;
using lookup::pgWordSearch;
using lookup::TF_PesquisaGlobal5;
using platform::db::Variant;
using platform::ui::GridView;
using platform::ui::onNextModal;

namespace {

const QString kItens = QStringLiteral(
    "SELECT CODIGO \"Código\", NOME \"Material\" FROM KORVA_MAT.ITEM_PESQUISA ORDER BY CODIGO");

class PesquisaGlobal5Test : public LookupFixture {
protected:
    QLineEdit* wordSearch() { return child<QLineEdit>(&dialog, "Word_Search"); }
    GridView* grid() { return child<GridView>(&dialog, "DBGrid1"); }
    int rows() { return grid()->model()->rowCount(); }

    // Types a search and presses Enter in the search box.
    void search(const QString& text) {
        wordSearch()->setText(text);
        QTest::keyClick(wordSearch(), Qt::Key_Return);
    }
    void clickTitle(int column) {
        QHeaderView* header = grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, 4));
    }
    void cancelIfOpen() {
        if (dialog.isVisible())
            QTest::keyClick(grid(), Qt::Key_Escape);
    }

    TF_PesquisaGlobal5 dialog;
};

} // namespace

TEST_F(PesquisaGlobal5Test, OpenBuildsTheSevenLineShapeAndPreparesTheSearch) {
    QStringList shape, columns;
    QString column, op, selected;
    bool searchFocused = false;
    bool buttonShown = false;
    onNextModal([&](QWidget*) {
        shape = dialog.query()->sql();
        auto* combo = child<QComboBox>(&dialog, "ComboBox1");
        for (int i = 0; i < combo->count(); ++i)
            columns << combo->itemText(i);
        column = combo->currentText();
        op = child<QComboBox>(&dialog, "ComboBox2")->currentText();
        searchFocused = dialog.focusWidget() == wordSearch();
        buttonShown = child<QWidget>(&dialog, "Panel1")->isVisible() &&
                      child<QToolButton>(&dialog, "B_Localiza")->isVisible();
        selected = wordSearch()->selectedText();
        QTest::keyClick(grid(), Qt::Key_Escape);
    });
    wordSearch()->setText(QStringLiteral("antes"));
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgWordSearch, QStringLiteral(" Material "));

    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(shape, (QStringList{"SELECT * FROM (", kItens, ")", "/* Clausula WHERE */",
                                  "/* Clausula ORDER BY */", "ORDER BY \"Material\""}));
    EXPECT_EQ(columns, (QStringList{"Código", "Material"}));
    EXPECT_EQ(column, "Material");
    EXPECT_EQ(op, "Contendo");
    EXPECT_TRUE(searchFocused);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(selected, "antes");
    EXPECT_EQ(dialog.Tag(), 1);
    EXPECT_FALSE(dialog.query()->active());
}

TEST_F(PesquisaGlobal5Test, SingleModeHasNoSearchAndEnterAcceptsTheCurrentRow) {
    bool gridFocused = false;
    bool panelHidden = false;
    QStringList afterF3;
    int startRow = -1;
    onNextModal([&](QWidget*) {
        startRow = grid()->currentIndex().row();
        gridFocused = dialog.focusWidget() == grid();
        panelHidden = child<QWidget>(&dialog, "Panel1")->isHidden() &&
                      child<QToolButton>(&dialog, "B_Localiza")->isHidden() &&
                      !child<QAction>(&dialog, "Pesquisar1")->isEnabled();
        QTest::keyClick(grid(), Qt::Key_F3);
        afterF3 = dialog.query()->sql();
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgSingle);

    EXPECT_EQ(result.toInt(), 2);
    EXPECT_EQ(startRow, 0);
    EXPECT_TRUE(gridFocused);
    EXPECT_TRUE(panelHidden);
    EXPECT_EQ(afterF3.size(), 5);
    EXPECT_EQ(dialog.Tag(), 0);
}

TEST_F(PesquisaGlobal5Test, OneHitAcceptsAtOnce) {
    onNextModal([&](QWidget*) { search(QStringLiteral("porca")); });
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(result.toInt(), 3);
}

TEST_F(PesquisaGlobal5Test, SeveralHitsKeepTheDialogOpenOnTheFirstRow) {
    int shown = 0, current = -1;
    bool stillOpen = false, focusKept = false;
    onNextModal([&](QWidget*) {
        QTest::keyClick(grid(), Qt::Key_End);
        wordSearch()->setFocus();
        search(QStringLiteral("parafuso"));
        stillOpen = dialog.isVisible();
        shown = rows();
        current = grid()->currentIndex().row();
        focusKept = dialog.focusWidget() == wordSearch();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgWordSearch);

    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(focusKept);
    EXPECT_EQ(result.toInt(), 1);
}

TEST_F(PesquisaGlobal5Test, CaseModesShapeTheConditionAndTheBoundValue) {
    struct Case {
        const char* radio;
        int op;
        QString text;
        QString line;
        QString value;
        std::optional<Variant> result;
    };
    const QString param = QStringLiteral(":VALOR_PESQUISA");
    const QString like = QStringLiteral(" LIKE :VALOR_PESQUISA ESCAPE '\\'");
    const QString upperLike = QStringLiteral(" LIKE UPPER(:VALOR_PESQUISA) ESCAPE '\\'");
    const QString lowerLike = QStringLiteral(" LIKE LOWER(:VALOR_PESQUISA) ESCAPE '\\'");
    const Case cases[] = {
        {"RadioMaiuscula", 3, QStringLiteral("ação"), "WHERE UPPER(\"Material\")" + upperLike,
         QStringLiteral("%AçãO%"), Variant(5)},
        {"RadioMinuscula", 1, QStringLiteral("PARAF"), "WHERE LOWER(\"Material\")" + lowerLike,
         QStringLiteral("paraf%"), Variant::null()},
        {"RadioIdentico", 2, QStringLiteral("fenda"), "WHERE \"Material\"" + like,
         QStringLiteral("%fenda"), Variant(2)},
        {"RadioIdentico", 4, QStringLiteral("Porca"), "WHERE \"Material\" = " + param,
         QStringLiteral("Porca"), Variant(3)},
        {"RadioMaiuscula", 4, QStringLiteral(" porca\t"),
         "WHERE UPPER(\"Material\") = UPPER(" + param + ")", QStringLiteral("PORCA"), Variant(3)},
        {"RadioIdentico", 7, QStringLiteral("Porca"), "WHERE \"Material\" > " + param,
         QStringLiteral("Porca"), Variant::null()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        onNextModal([&](QWidget*) {
            child<QRadioButton>(&dialog, c.radio)->setChecked(true);
            child<QComboBox>(&dialog, "ComboBox2")->setCurrentIndex(c.op - 1);
            search(c.text);
            cancelIfOpen();
        });
        const Variant result = dialog.Open(kItens, 1, 2, 3, pgWordSearch);
        EXPECT_EQ(dialog.query()->sql().value(4), c.line);
        EXPECT_EQ(dialog.query()->paramByName("valor_pesquisa").value().toString(), c.value);
        if (c.result) {
            EXPECT_EQ(result, *c.result);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The default mode raises the typed text with the database's UPPER, accented letters too, as
// the column's: "açú" finds the one "Açúcar cristal" and the dialog returns it.
TEST_F(PesquisaGlobal5Test, AnAccentedSearchFindsItsItemInTheDefaultUpperCaseMode) {
    exec("INSERT INTO KORVA_MAT.ITEM_PESQUISA VALUES (8, 'Açúcar cristal', 1)");
    onNextModal([&](QWidget*) {
        search(QStringLiteral("açú"));
        cancelIfOpen();
    });
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(result.toInt(), 8);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, QuotesPercentAndKeywordsAreOnlyABoundValue) {
    onNextModal([&](QWidget*) {
        child<QRadioButton>(&dialog, "RadioIdentico")->setChecked(true);
        search(QStringLiteral("50% 'extra'; --"));
        cancelIfOpen();
    });
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgWordSearch);

    EXPECT_EQ(result.toInt(), 6);
    EXPECT_EQ(dialog.query()->sql().value(4),
              QStringLiteral("WHERE \"Material\" LIKE :VALOR_PESQUISA ESCAPE '\\'"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, TitleSortAndSearchKeepEachOther) {
    int firstAfterSort = 0, firstAfterSearch = 0, rowsAfterSort = 0;
    QStringList afterSearch;
    onNextModal([&](QWidget*) {
        search(QStringLiteral("parafuso"));
        clickTitle(1);
        rowsAfterSort = rows();
        firstAfterSort = dialog.query()->value(0, 0).toInt();
        search(QStringLiteral("fuso"));
        afterSearch = dialog.query()->sql();
        firstAfterSearch = dialog.query()->value(0, 0).toInt();
        cancelIfOpen();
    });
    dialog.Open(kItens, 1, 2, 3, pgWordSearch);

    EXPECT_EQ(rowsAfterSort, 2);
    EXPECT_EQ(firstAfterSort, 2);
    EXPECT_EQ(firstAfterSearch, 2);
    ASSERT_EQ(afterSearch.size(), 7);
    EXPECT_TRUE(afterSearch[4].startsWith("WHERE UPPER(\"Material\")"));
    EXPECT_EQ(afterSearch[6], "ORDER BY \"Material\"");
}

TEST_F(PesquisaGlobal5Test, TitleWithADoubleQuoteSorts) {
    QString orderLine;
    int first = 0;
    onNextModal([&](QWidget*) {
        clickTitle(0);
        orderLine = dialog.query()->sql().last();
        first = dialog.query()->value(0, 0).toInt();
        cancelIfOpen();
    });
    dialog.Open(QStringLiteral("SELECT CODIGO \"Có\"\"digo\", NOME FROM KORVA_MAT.ITEM_PESQUISA "
                               "ORDER BY NOME"),
                1, 2, 3, pgWordSearch);
    EXPECT_EQ(orderLine, "ORDER BY \"Có\"\"digo\"");
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, RowidIsHiddenAndLeftOutOfTheColumnsYetReturned) {
    QStringList columns;
    bool hiddenAtOpen = false, hiddenAfterSearch = false;
    onNextModal([&](QWidget*) {
        auto* combo = child<QComboBox>(&dialog, "ComboBox1");
        for (int i = 0; i < combo->count(); ++i)
            columns << combo->itemText(i);
        hiddenAtOpen = grid()->isColumnHidden(0) && !grid()->isColumnHidden(1);
        search(QStringLiteral("a"));
        hiddenAfterSearch = grid()->isColumnHidden(0);
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    const Variant result = dialog.Open(
        QStringLiteral("SELECT ROWID, NOME \"Material\" FROM KORVA_MAT.ITEM_PESQUISA ORDER BY 2"),
        1, 2, 3, pgWordSearch);

    EXPECT_EQ(columns, QStringList{"Material"});
    EXPECT_TRUE(hiddenAtOpen);
    EXPECT_TRUE(hiddenAfterSearch);
    EXPECT_GT(result.toInt(), 0);
}

TEST_F(PesquisaGlobal5Test, CancelAndAnEmptyGridReturnNull) {
    onNextModal([&](QWidget*) {
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open(kItens, 1, 2, 3, pgWordSearch).isNull());

    int shown = -1;
    onNextModal([&](QWidget*) {
        search(QStringLiteral("nada disso"));
        shown = rows();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.Open(kItens, 1, 2, 3, pgWordSearch).isNull());
    EXPECT_EQ(shown, 0);
}

TEST_F(PesquisaGlobal5Test, ARejectedSearchGoesToTheErrorRouteAndTheDialogStaysUsable) {
    int rowsAfterError = -1;
    bool cursorRestored = false;
    onNextModal([&](QWidget*) {
        search(QStringLiteral("porca"));
        rowsAfterError = rows();
        cursorRestored = QApplication::overrideCursor() == nullptr;
        child<QComboBox>(&dialog, "ComboBox2")->setCurrentIndex(2);
        search(QStringLiteral("porca"));
    });
    const Variant result = dialog.Open(kItens, 1, 2, 99, pgWordSearch);

    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(rowsAfterError, 0);
    EXPECT_TRUE(cursorRestored);
    EXPECT_EQ(result.toInt(), 3);
}

TEST_F(PesquisaGlobal5Test, OkAfterARejectedSearchReturnsNothing) {
    onNextModal([&](QWidget*) {
        search(QStringLiteral("porca"));
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    Variant result;
    EXPECT_NO_THROW(result = dialog.Open(kItens, 1, 2, 99, pgWordSearch));
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, ToolBarButtonsNeverTakeTheFocusSoEnterStaysWithTheMenu) {
    QStringList focused;
    onNextModal([&](QWidget*) {
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            if (qobject_cast<QToolButton*>(dialog.focusWidget()))
                focused << dialog.focusWidget()->objectName();
        }
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    });
    const Variant result = dialog.Open(kItens, 1, 2, 3, pgSingle);
    EXPECT_TRUE(focused.isEmpty()) << focused.join(' ').toStdString();
    EXPECT_FALSE(result.isNull()) << "Enter cancelled instead of accepting";
}

TEST_F(PesquisaGlobal5Test, ARejectedStatementFailsOpen) {
    EXPECT_THROW(
        dialog.Open(QStringLiteral("SELECT * FROM KORVA_MAT.NAO_EXISTE"), 1, 1, 1, pgWordSearch),
        platform::db::DatabaseError);
    EXPECT_FALSE(dialog.query()->active());
}

TEST_F(PesquisaGlobal5Test, SearchTextCaseOptionAndPositionOutliveTheCall) {
    onNextModal([&](QWidget*) {
        child<QRadioButton>(&dialog, "RadioMinuscula")->setChecked(true);
        wordSearch()->setText(QStringLiteral("parafuso"));
        dialog.move(123, 77);
        QTest::keyClick(grid(), Qt::Key_Escape);
    });
    dialog.Open(kItens, 1, 2, 3, pgWordSearch);

    QString text, selected;
    bool minuscula = false;
    QPoint position;
    onNextModal([&](QWidget*) {
        text = wordSearch()->text();
        selected = wordSearch()->selectedText();
        minuscula = child<QRadioButton>(&dialog, "RadioMinuscula")->isChecked();
        position = dialog.pos();
        QTest::keyClick(grid(), Qt::Key_Escape);
    });
    dialog.Open(kItens, 1, 2, 3, pgWordSearch);

    EXPECT_EQ(text, "parafuso");
    EXPECT_EQ(selected, "parafuso");
    EXPECT_TRUE(minuscula);
    EXPECT_EQ(position, QPoint(123, 77));
}

TEST_F(PesquisaGlobal5Test, SearchButtonFollowsTheSearchText) {
    auto* button = child<QToolButton>(&dialog, "B_Localiza");
    const std::pair<QString, bool> cases[] = {{"", false}, {" ", true}, {"x", true}, {"", false}};
    for (const auto& [text, enabled] : cases) {
        wordSearch()->setText(text);
        EXPECT_EQ(button->isEnabled(), enabled) << '"' << text.toStdString() << '"';
    }
}
