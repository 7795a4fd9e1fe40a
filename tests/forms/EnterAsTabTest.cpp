/*
 * Checks where Enter sends the focus in windows built on two form bases; the typed suite runs each
 * test once per base. The fixture shows a window holding one control of each kind, and a test
 * focuses one of them, sends Enter to the focused widget and looks at focus, text or current cell.
 * Where the bases differ, memoTakesEnter supplies the expected outcome for the base under test.
 */
#include "forms/EnterAsTab.h"

#include "FormFixture.h"
#include "forms/C_Print_Form.h"
#include "forms/C_Single_Form5.h"
#include "forms/NumEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A window of either base with one control of each kind, in this tab order.
template <typename Base> class FieldsWindow : public Base {
public:
    FieldsWindow() {
        auto* client = new QWidget(this);
        auto* layout = new QVBoxLayout(client);
        first = add<QLineEdit>(layout, "first");
        first->setText(QStringLiteral("abc"));
        memo = add<QPlainTextEdit>(layout, "memo");
        grid = add<QTableWidget>(layout, "grid");
        grid->setRowCount(2);
        grid->setColumnCount(3);
        cells = add<QTableWidget>(layout, "cells");
        cells->setRowCount(2);
        cells->setColumnCount(3);
        // Apart from its name and its place in the tab order, this mark is all that sets cells
        // apart from grid.
        forms::markCellGrid(cells);
        code = add<TNumEdit>(layout, "code");
        last = add<QLineEdit>(layout, "last");
        this->setClientWidget(client);
    }

    QLineEdit* first;
    QPlainTextEdit* memo;
    QTableWidget* grid;
    QTableWidget* cells;
    TNumEdit* code;
    QLineEdit* last;

private:
    // The control starts without a parent; adding it to the layout of client gives it one, which
    // then owns it. The order of the add calls sets the tab order.
    template <typename Control> Control* add(QVBoxLayout* layout, const char* name) {
        auto* control = new Control;
        control->setObjectName(QString::fromLatin1(name));
        layout->addWidget(control);
        return control;
    }
};

template <typename Base> class EnterAsTab : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        showActive(window);
    }
    void focus(QWidget* control) { control->setFocus(Qt::TabFocusReason); }

    FieldsWindow<Base> window;
};

using Bases = ::testing::Types<TF_Single_Form5, TF_Print_Form>;
TYPED_TEST_SUITE(EnterAsTab, Bases);

// The overload is picked by the pointer's type alone and the pointer is not read, so callers can
// pass a null one.
constexpr bool memoTakesEnter(const TF_Single_Form5*) {
    return true;
}
constexpr bool memoTakesEnter(const TF_Print_Form*) {
    return false;
}

TYPED_TEST(EnterAsTab, EnterInAnEditMovesOnAndTypesNothing) {
    auto& w = this->window;
    this->focus(w.first);
    pressEnter();
    EXPECT_TRUE(w.memo->hasFocus());
    EXPECT_EQ(w.first->text(), QStringLiteral("abc"));

    this->focus(w.first);
    // Focus by Tab selects the whole text, so without moving the caret the x would replace abc.
    w.first->end(false);
    QTest::keyClick(w.first, Qt::Key_X); // other keys pass unchanged
    EXPECT_EQ(w.first->text(), QStringLiteral("abcx"));
}

TYPED_TEST(EnterAsTab, EnterInAMemoDependsOnTheBase) {
    auto& w = this->window;
    const bool newLine = memoTakesEnter(static_cast<TypeParam*>(nullptr));
    this->focus(w.memo);
    pressEnter();
    EXPECT_EQ(w.memo->toPlainText(), newLine ? QStringLiteral("\n") : QString());
    EXPECT_EQ(w.memo->hasFocus(), newLine);
    EXPECT_EQ(w.grid->hasFocus(), !newLine);
}

TYPED_TEST(EnterAsTab, EnterInADataGridMovesItsColumnAndWraps) {
    auto& w = this->window;
    this->focus(w.grid);
    // With columns 0 to 2, Enter goes from 1 to 2 and then back to 0, while the row stays 1.
    w.grid->setCurrentCell(1, 1);
    pressEnter();
    EXPECT_EQ(w.grid->currentColumn(), 2);
    pressEnter();
    EXPECT_EQ(w.grid->currentColumn(), 0);
    EXPECT_EQ(w.grid->currentRow(), 1);
    EXPECT_TRUE(w.grid->hasFocus());
}

TYPED_TEST(EnterAsTab, EnterInACellGridDependsOnTheBase) {
    auto& w = this->window;
    const bool staysInGrid = memoTakesEnter(static_cast<TypeParam*>(nullptr));
    this->focus(w.cells);
    // Column 2 is the last one, so a wrap like the one in grid would show up as column 0.
    w.cells->setCurrentCell(0, 2);
    pressEnter();
    EXPECT_EQ(w.cells->hasFocus(), staysInGrid);
    EXPECT_EQ(w.cells->currentColumn(), 2);
}

TYPED_TEST(EnterAsTab, EnterInANumericEditLeavesItWithoutABeep) {
    auto& w = this->window;
    int exits = 0;
    QObject::connect(w.code, &TNumEdit::OnExit, w.code, [&] { ++exits; });
    this->focus(w.code);
    pressEnter();
    EXPECT_TRUE(w.last->hasFocus());
    EXPECT_EQ(exits, 1);
    // A numeric edit beeps at an Enter it receives as a key, so no beep means the key did not get
    // that far.
    EXPECT_EQ(this->beeps, 0);
}

} // namespace
