/*
 * Checks what a numeric edit does as the focus enters and leaves it, and how its text follows
 * writes to its value and decimals. The tests move the focus between the edit and a plain edit
 * beside it, counting signals and beeps. Text that must reach the exit check as written is set
 * after entering, because entering rewrites it.
 */
#include "NumEditFixture.h"
#include "platform/ui/ExceptionRoute.h"

namespace {

struct EnterCase {
    int decimals;
    const char* text;
    const char* rewritten;
};

// Entering reads the text as a number and writes it back with the set decimals: 1.234,5 loses its
// dot and becomes 1234,50, and a lone minus becomes 0.
TEST_F(NumEditFixture, EnteringRewritesTheTextInEditingFormAndSelectsIt) {
    const EnterCase cases[] = {
        {2, "", "0,00"},       {0, "", "0"},  {2, "1.234,5", "1234,50"},
        {2, "12-3", "123,00"}, {0, "-", "0"}, {2, "-7", "-7,00"},
    };
    int entered = 0;
    QObject::connect(edit, &TNumEdit::OnEnter, edit, [&] { ++entered; });
    for (const EnterCase& c : cases) {
        edit->setDecimals(c.decimals);
        edit->setText(QString::fromUtf8(c.text));
        enterEdit();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.rewritten)) << c.text;
        EXPECT_EQ(edit->selectedText(), edit->text()) << c.text;
        // OnEnter needs a fresh gain of focus, so each case has to give the focus back.
        leaveEdit();
    }
    EXPECT_EQ(entered, int(std::size(cases)));
    EXPECT_EQ(beeps, 0);
}

struct RangeCase {
    double minValue;
    double maxValue;
    const char* text;
    bool leaves;
};

// A range of 0 to 0 means no check, so -99 may leave. With 5 to 0 the zero maximum still counts: 7
// is above it and 0 is below 5, so neither may leave.
TEST_F(NumEditFixture, LeavingChecksTheRange) {
    const RangeCase cases[] = {
        {1, 10, "0", false}, {1, 10, "11", false}, {1, 10, "1", true},  {1, 10, "10", true},
        {5, 0, "7", false},  {5, 0, "0", false},   {0, 0, "-99", true}, {0, 0, "", true},
    };
    edit->setDecimals(0);
    int exits = 0;
    QObject::connect(edit, &TNumEdit::OnExit, edit, [&] { ++exits; });
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.text);
        edit->setMinValue(c.minValue);
        edit->setMaxValue(c.maxValue);
        enterEdit();
        edit->setText(QString::fromUtf8(c.text));
        // Starts without a selection, so a full one afterwards comes from the refused exit.
        edit->deselect();
        exits = beeps = 0;

        leaveEdit();

        EXPECT_EQ(other->hasFocus(), c.leaves);
        EXPECT_EQ(exits, c.leaves ? 1 : 0);
        EXPECT_EQ(beeps, c.leaves ? 0 : 1);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text)); // the text is not rewritten on exit
        if (!c.leaves) {
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->selectedText(), edit->text());
            // A refused edit keeps the focus; lifting the range lets it go, so the next case
            // enters afresh. This extra exit is one reason the counters are reset before each
            // checked leave.
            edit->setMinValue(0);
            edit->setMaxValue(0);
            leaveEdit();
        }
    }
}

TEST_F(NumEditFixture, OutOfRangeEventReplacesTheBeep) {
    int raised = 0;
    platform::ui::connectGuarded(edit, &TNumEdit::OnOutOfRange, edit, [&] { ++raised; });
    edit->setMinValue(1);
    edit->setMaxValue(10);
    enterEdit();
    edit->setText(QStringLiteral("11"));
    leaveEdit();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumEditFixture, ClickSelectsAllOnlyWhenItGivesTheFocus) {
    edit->setValue(1234.5);
    // SetUp left the focus on the other edit, so this click gives it, while the second click finds
    // it already there.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,50"));

    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(NumEditFixture, WritingValueRewritesTheText) {
    edit->setValue(-1234.567);
    EXPECT_EQ(edit->text(), QStringLiteral("-1234,57"));
    // The value comes back rounded to the two decimals of the text, not as the -1234.567 that was
    // written.
    EXPECT_DOUBLE_EQ(edit->Value(), -1234.57);

    enterEdit();
    edit->setValue(8);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("8,00")); // selected while focused
}

TEST_F(NumEditFixture, LoweringDecimalsRoundsTheValue) {
    edit->setDecimals(3);
    edit->setText(QStringLiteral("1,239"));
    // Rounds rather than cuts: 1,239 becomes 1,24, where cutting would give 1,23.
    edit->setDecimals(2);
    EXPECT_EQ(edit->text(), QStringLiteral("1,24"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
}

TEST_F(NumEditFixture, KeyDownHandlerCanConsumeTheKey) {
    int seen = 0;
    // The key arrives by reference, and setting it to 0 drops it: the handler sees 4, 5 and 7, but
    // only 4 and 7 reach the text.
    QObject::connect(edit, &TNumEdit::OnKeyDown, edit, [&](int& key, Qt::KeyboardModifiers) {
        ++seen;
        if (key == Qt::Key_5)
            key = 0;
    });
    enterEdit();
    edit->clear();
    type("457");
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(edit->text(), QStringLiteral("47"));
}

} // namespace
