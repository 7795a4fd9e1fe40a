/*
 * Drives a DateEdit with real key events, direct calls and its calendar popup, then compares the
 * date, the shown text and the day count. The fixture gives each test a new edit in an active
 * window, because typing needs keyboard focus. Translated texts come from the shared Localizer,
 * which is cleared after each test so that no language carries over to the next.
 */
#include "platform/ui/DateEdit.h"

#include "platform/ui/Localizer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::ui::DateEdit;
using platform::ui::DateEditError;
using platform::ui::Localizer;

namespace {

// Replaces the content by typing. The cursor goes to position 0 first so that the digits fill the
// mask from its first place.
void type(DateEdit& edit, const QString& digits) {
    edit.clear();
    edit.setFocus();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, digits);
}

class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 60);
        // The window is the parent and deletes the edit, so the fixture does not.
        edit = new DateEdit(&window);
        edit->setGeometry(10, 10, 121, 21);
        window.show();
        QApplication::setActiveWindow(&window);
        // Stops the test if the window does not become active, since the results of typing would
        // then mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { Localizer::instance().clear(); }

    QWidget window;
    DateEdit* edit = nullptr;
};

} // namespace

TEST_F(DateEditTest, TypedTextIsReadAsADateOnlyWhenComplete) {
    struct Case {
        const char* typed;
        QDate date;
        bool blank;
    };
    // The cases separate a leap day from the same day in 2023, incomplete input from a complete
    // but impossible date, and all of these from a blank edit. Only the last one counts as blank.
    const Case cases[] = {
        {"15032024", QDate(2024, 3, 15), false},
        {"29022024", QDate(2024, 2, 29), false},
        {"29022023", QDate(), false},
        {"31042024", QDate(), false},
        {"150320", QDate(), false},
        {"1503", QDate(), false},
        {"00002024", QDate(), false},
        {"", QDate(), true},
    };
    for (const Case& c : cases) {
        type(*edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->date(), c.date) << c.typed << " as " << edit->displayText().toStdString();
        EXPECT_EQ(edit->isBlank(), c.blank) << c.typed;
        // With false, validateEdit reports a wrong or blank date through its result and raises
        // nothing.
        EXPECT_EQ(edit->validateEdit(false), c.date.isValid()) << c.typed;
    }
}

TEST_F(DateEditTest, MaskKeepsLettersOutAndShowsTheSeparators) {
    // The letters are dropped without taking up a place, which leaves the digits 15032024.
    type(*edit, QStringLiteral("1a5b0c3d2024"));
    EXPECT_EQ(edit->displayText(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(edit->date(), QDate(2024, 3, 15));
}

TEST_F(DateEditTest, DayBasedValueCountsFromTheLastDayOf1899) {
    edit->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(edit->text(), QStringLiteral("15/03/2024"));
    // The count puts day 0 on 30/12/1899, so 31/12/1899 is day 1 and 15/03/2024 is day 45366.
    EXPECT_EQ(edit->Date(), 45366.0);
    edit->setDate(45366.75); // a time of day is dropped
    EXPECT_EQ(edit->date(), QDate(2024, 3, 15));
    edit->setDate(DateEdit::NullDate);
    EXPECT_TRUE(edit->isBlank());
}

TEST_F(DateEditTest, EmptyOrWrongDateComparesFalseWithEveryDate) {
    edit->clear();
    // The value behaves as a NaN: it is not even equal to itself. Code that compares dates gets
    // false for an empty edit, so a blank has to be tested with isBlank.
    const double nothing = edit->Date();
    EXPECT_FALSE(nothing < 45366.0);
    EXPECT_FALSE(nothing > 45366.0);
    EXPECT_FALSE(nothing == nothing);
}

TEST_F(DateEditTest, ValidationRaisesItsOwnErrorForAWrongDateButNotForABlankEdit) {
    // February never has 31 days, but the text is complete, so this is a wrong date and not an
    // unfinished one.
    type(*edit, QStringLiteral("31022024"));
    try {
        edit->validateEdit(true);
        FAIL() << "no error raised";
    } catch (const DateEditError& error) {
        EXPECT_STREQ(error.what(), "\"31/02/2024\" não é uma data válida.");
    }
    edit->clear();
    // A blank edit is not an error: even when asked to raise, validateEdit just returns false.
    EXPECT_FALSE(edit->validateEdit(true));
}

TEST_F(DateEditTest, BuiltInTextsComeFromTheActiveTranslation) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("traducao.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Section [1] holds the texts of language 1. It has no entry for the clear button, which
    // therefore keeps its built-in text further down.
    file.write("[Languages]\n0=English\n1=Portugues\n[1]\nDateEditToday=Agora\n"
               "DateEditInvalidDate=Data errada: %1\n");
    // Closing writes the buffered text to disk before the Localizer reads the file by path.
    file.close();
    ASSERT_TRUE(Localizer::instance().load(path));
    Localizer::instance().setLanguage(1);
    Localizer::instance().setActive(true);

    type(*edit, QStringLiteral("99992024"));
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the message and throws again, so EXPECT_THROW still
                // sees the exception and its type. The %1 of the translation is replaced by the
                // text shown in the edit.
                edit->validateEdit(true);
            } catch (const DateEditError& error) {
                EXPECT_STREQ(error.what(), "Data errada: 99/99/2024");
                throw;
            }
        },
        DateEditError);
    edit->showCalendar();
    QWidget* popup = edit->calendarPopup();
    EXPECT_EQ(popup->findChild<QPushButton*>("Hoje")->text(), QStringLiteral("Agora"));
    EXPECT_EQ(popup->findChild<QPushButton*>("Limpar")->text(), QStringLiteral("Limpar"));
    edit->hideCalendar();
}

TEST_F(DateEditTest, CalendarOpensOnF4AndPicksTodayAClickedDayOrNothing) {
    edit->setDate(QDate(2024, 3, 15));
    edit->setFocus();
    int picks = 0;
    QObject::connect(edit, &DateEdit::datePicked, [&picks] { ++picks; });

    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(edit->calendarVisible());
    auto* calendar = edit->calendarPopup()->findChild<QCalendarWidget*>();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 15));
    // Emits the calendar's own signal, so the test does not depend on where a day is drawn.
    emit calendar->clicked(QDate(2024, 3, 20));
    EXPECT_FALSE(edit->calendarVisible());
    EXPECT_EQ(edit->date(), QDate(2024, 3, 20));

    // Alt+Down opens the calendar just as F4 does.
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(edit->calendarVisible());
    edit->calendarPopup()->findChild<QPushButton*>("Hoje")->click();
    EXPECT_EQ(edit->date(), QDate::currentDate());

    edit->showCalendar();
    edit->calendarPopup()->findChild<QPushButton*>("Limpar")->click();
    EXPECT_TRUE(edit->isBlank());

    edit->showCalendar();
    // Escape closes the popup without picking, so the edit stays blank from the step before.
    QTest::keyClick(edit->calendarPopup(), Qt::Key_Escape);
    EXPECT_FALSE(edit->calendarVisible());
    EXPECT_TRUE(edit->isBlank());
    // The clicked day, today and clearing each count as a pick; Escape does not.
    EXPECT_EQ(picks, 3);
}
