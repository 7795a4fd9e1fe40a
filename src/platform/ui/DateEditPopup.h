#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QPushButton;

namespace platform::ui {

// The drop-down of a date edit: a month calendar with the buttons "Hoje" and "Limpar".
class DateEditPopup : public QFrame {
    Q_OBJECT
public:
    explicit DateEditPopup(QWidget* owner);

    // Shows the popup under the owner, on the given date (today when null).
    void popUp(const QDate& current);

signals:
    // The chosen date; a null date when the user cleared the edit.
    void picked(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_owner;
    QCalendarWidget* m_calendar;
    QPushButton* m_today;
    QPushButton* m_clear;
};

} // namespace platform::ui
