/*
 * Checks how a numeric edit takes typed and pasted text, and how texts and numbers convert into
 * each other. A table of cases drives one parameterised test, which sets up text and caret, sends
 * the keys one by one and compares text, caret and beeps. Further tests cover pasting, the limit
 * set by the visible width, and the conversions, which need no shown window.
 */
#include "NumEditFixture.h"

#include <QClipboard>

namespace {

struct KeyCase {
    const char* name;
    int decimals;
    const char* text;
    // Ignored when selectAll is set.
    int caret;
    bool selectAll;
    std::string keys;
    const char* expectedText;
    int expectedCaret;
    int expectedBeeps;
};

// Prints a case by its name in test output. GoogleTest finds this function by argument-dependent
// lookup, so it must stay in the namespace of KeyCase.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditKeys : public NumEditFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NumEditKeys, TypingFollowsTheKeystrokeSteps) {
    const KeyCase& c = GetParam();
    edit->setDecimals(c.decimals);
    // Entering comes first because it rewrites the text, and the caret is placed last because
    // setText moves it.
    enterEdit();
    edit->setText(QString::fromUtf8(c.text));
    if (c.selectAll)
        edit->selectAll();
    else
        edit->setCursorPosition(c.caret);

    type(c.keys);

    EXPECT_EQ(edit->text(), QString::fromUtf8(c.expectedText));
    EXPECT_EQ(edit->cursorPosition(), c.expectedCaret);
    EXPECT_EQ(beeps, c.expectedBeeps);
}

// Some cases traced: a comma typed after the 12 of 12345 gives 12,345, which is cut to 12,34 with
// the caret at 3. A 9 typed after the comma of 3,14 pushes out the 4 and leaves 3,91. Typing
// 12,345 into an empty field loses the 5 to the limit of two decimals, with one beep.
INSTANTIATE_TEST_SUITE_P(
    Steps, NumEditKeys,
    ::testing::Values(
        KeyCase{"minus makes a positive text negative", 2, "12,50", 2, false, "-", "-12,50", 3, 0},
        KeyCase{"minus makes a negative text positive", 2, "-12,50", 3, false, "-", "12,50", 2, 0},
        KeyCase{"minus twice gives the text back", 2, "12,50", 5, false, "--", "12,50", 5, 0},
        KeyCase{"minus leaves zero alone without a beep", 2, "0", 1, false, "-", "0", 1, 0},
        KeyCase{"empty field takes a leading minus", 2, "", 0, false, "-", "-", 1, 0},
        KeyCase{"minus replaces a whole selection", 2, "12", 0, true, "-", "-", 1, 0},
        KeyCase{"nothing goes in front of the minus", 0, "-12", 0, false, "5", "-12", 0, 1},
        KeyCase{"minus in front of the minus toggles", 0, "-12", 0, false, "-", "12", 0, 0},
        KeyCase{"full decimals refuse a digit at the end", 2, "3,14", 4, false, "5", "3,14", 4, 1},
        KeyCase{"backspace at the end of full decimals", 2, "3,14", 4, false, "\b", "3,1", 3, 0},
        KeyCase{"digit inside full decimals shifts them", 2, "3,14", 2, false, "9", "3,91", 3, 0},
        KeyCase{"backspace inside full decimals deletes one digit", 2, "3,14", 3, false, "\b",
                "3,4", 2, 0},
        KeyCase{"copy inside full decimals takes no digit", 2, "3,14", 3, false, "\x03", "3,14", 3,
                0},
        KeyCase{"digit in the integer part", 2, "3,14", 1, false, "2", "32,14", 2, 0},
        KeyCase{"separator cuts the text to the decimals", 2, "12345", 2, false, ",", "12,34", 3,
                0},
        KeyCase{"dot is the decimal separator", 2, "12345", 2, false, ".", "12,34", 3, 0},
        KeyCase{"separator jumps past the one there", 2, "1,5", 0, false, ",", "1,5", 2, 0},
        KeyCase{"no separator without decimals", 0, "12", 2, false, ",.", "12", 2, 2},
        KeyCase{"letters, blanks, Enter and Escape refused", 2, "7", 1, false, "a \r\x1b", "7", 1,
                4},
        KeyCase{"typing replaces a whole selection", 2, "3,14", 0, true, "7", "7", 1, 0},
        KeyCase{"typed number keeps its decimals", 2, "", 0, false, "12,345", "12,34", 5, 1}),
    [](const auto& keyCase) {
        // Test names may hold only letters, digits and underscores and must be unique, so two case
        // names must not differ in punctuation alone.
        std::string name = keyCase.param.name;
        // The cast is needed because isalnum is undefined for negative characters.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Pasting does not go through the keystroke steps: a typed dot acts as the decimal separator,
// while the pasted one stays in the text and is skipped when the value is read.
TEST_F(NumEditFixture, PastedTextIsKeptAndReadAsANumber) {
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234,56"));
    enterEdit();
    edit->clear();
    type("\x16");
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,56"));
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.56);
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditFixture, TypingStopsWhenTheTextFillsTheVisibleWidth) {
    edit->setDecimals(0);
    edit->setFixedWidth(60);
    enterEdit();
    edit->clear();
    const std::string nines(40, '9');
    type(nines);
    const int typed = int(edit->text().length());
    EXPECT_GT(typed, 0);
    EXPECT_LT(typed, 40);
    // How many digits fit depends on the font, so the test checks the balance instead: if 7 fit,
    // the other 33 must each beep.
    EXPECT_EQ(beeps, 40 - typed);
    EXPECT_EQ(edit->text(), QString(typed, QLatin1Char('9')));
}

struct TextCase {
    const char* text;
    double value;
};

// A minus counts only as the first character, so 12-3 reads as 123, and a blank before -5 makes it
// 5. Letters and later commas are skipped, so a7x,5,3 gives 7.53.
TEST(NumEditValueFromText, AnyTextReadsAsANumber) {
    const TextCase cases[] = {
        {"", 0},          {"1.234,56", 1234.56}, {"12-3", 123}, {"-", 0},    {"-0", 0},
        {"-12,5", -12.5}, {"a7x,5,3", 7.53},     {" -5", 5},    {",5", 0.5}, {"007", 7},
    };
    for (const TextCase& c : cases)
        EXPECT_DOUBLE_EQ(TNumEdit::ValueFromText(QString::fromUtf8(c.text)), c.value) << c.text;
}

struct FormCase {
    double value;
    int decimals;
    bool separator;
    const char* editing;
    const char* display;
};

// Only the display form groups thousands, and only with the separator on. A value that rounds to
// zero loses its minus, as -0.001 does at two decimals, and 2.5 without decimals goes up to 3.
TEST(NumEditForms, EditingAndDisplayForms) {
    const FormCase cases[] = {
        {1234.5, 2, true, "1234,50", "1.234,50"},
        {-1234567.891, 2, true, "-1234567,89", "-1.234.567,89"},
        {1234.5, 2, false, "1234,50", "1234,50"},
        {0, 0, true, "0", "0"},
        {0, 2, true, "0,00", "0,00"},
        {-0.001, 2, true, "0,00", "0,00"},
        {2.5, 0, true, "3", "3"},
    };
    TNumEdit edit;
    for (const FormCase& c : cases) {
        edit.setDecimals(c.decimals);
        edit.setShowSeparator(c.separator);
        EXPECT_EQ(edit.editingForm(c.value), QString::fromUtf8(c.editing)) << c.value;
        EXPECT_EQ(edit.displayForm(c.value), QString::fromUtf8(c.display)) << c.value;
    }
}

} // namespace
