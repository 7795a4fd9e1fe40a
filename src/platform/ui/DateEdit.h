#pragma once

#include "platform/error/UserError.h"

#include <QDate>
#include <QLineEdit>
#include <limits>

namespace platform::ui {

class DateEditPopup;

// What a date edit raises when asked to validate a text that is not a date.
class DateEditError : public platform::UserError {
public:
    using UserError::UserError;
};

// A date edit with the masked input dd/mm/yyyy and a drop-down calendar (button, F4 or Alt+Down).
// The text is what the user typed; nothing is corrected or refused while typing, so a wrong date
// stays visible until the owner asks validateEdit. Built-in texts come from the Localizer:
// DateEditToday, DateEditClear and DateEditInvalidDate (with %1 for the typed text).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    // The day-based value of an empty or wrong text: not a number, so it compares false with every
    // date and an ordering check lets it through to validateEdit.
    static constexpr double NullDate = std::numeric_limits<double>::quiet_NaN();

    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // The typed date; a null QDate when nothing or no valid date is typed.
    QDate date() const;
    // Shows the date (a null date empties the edit).
    void setDate(const QDate& date);
    // The typed date as whole days since 30/12/1899, or NullDate.
    double Date() const;
    void setDate(double days);

    // True when no digit has been typed.
    bool isBlank() const;
    // Whether the text is a valid date. A blank edit fails quietly (the owner says what is
    // missing); a text that is not a date fails, raising DateEditError when raiseError is set.
    bool validateEdit(bool raiseError);

    void showCalendar();
    void hideCalendar();
    bool calendarVisible() const;
    // The drop-down, for tests and styling; created on first use.
    QWidget* calendarPopup();

signals:
    // A date was picked in the calendar, or the calendar's clear button was pressed.
    void datePicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QDate& date);

    DateEditPopup* m_popup = nullptr;
};

} // namespace platform::ui
