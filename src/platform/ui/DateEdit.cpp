#include "DateEdit.h"

#include "DateEditPopup.h"
#include "DrawnIcon.h"
#include "Localizer.h"
#include "platform/db/DateFormat.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// 30/12/1899, day zero of the day-based dates; a constant, ready before any load-time code.
constexpr QDate kDayZero = QDate::fromJulianDay(2415019);

QIcon dropDownArrow() {
    return drawnIcon(QSize(9, 9), [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(8, 3), QPointF(4.5, 7)}));
    });
}

// Day, month and year as typed: each part must be complete (2, 2 and 4 digits).
QDate parse(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 4)
        return {};
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int month = parts[1].toInt(&monthOk);
    const int year = parts[2].toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk || year == 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction* dropDown = addAction(dropDownArrow(), QLineEdit::TrailingPosition);
    dropDown->setObjectName(QStringLiteral("AbreCalendario"));
    dropDown->setText(QStringLiteral("Abrir o calendário"));
    dropDown->setToolTip(QStringLiteral("Abrir o calendário (F4 ou Alt+Seta para baixo)"));
    connect(dropDown, &QAction::triggered, this, &DateEdit::showCalendar);
}

DateEdit::~DateEdit() = default;

QDate DateEdit::date() const {
    return parse(text());
}

void DateEdit::setDate(const QDate& date) {
    if (date.isValid())
        setText(date.toString(db::dateFormat()));
    else
        clear();
}

double DateEdit::Date() const {
    const QDate typed = date();
    return typed.isValid() ? double(kDayZero.daysTo(typed)) : NullDate;
}

void DateEdit::setDate(double days) {
    setDate(std::isfinite(days) ? kDayZero.addDays(qint64(std::floor(days))) : QDate());
}

bool DateEdit::isBlank() const {
    const QString typed = text();
    return std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); });
}

bool DateEdit::validateEdit(bool raiseError) {
    if (isBlank())
        return false;
    if (date().isValid())
        return true;
    if (raiseError) {
        const QString message = Localizer::instance().text(
            QStringLiteral("DateEditInvalidDate"), QStringLiteral("\"%1\" não é uma data válida."));
        throw DateEditError(message.arg(displayText()));
    }
    return false;
}

QWidget* DateEdit::calendarPopup() {
    if (!m_popup) {
        m_popup = new DateEditPopup(this);
        connect(m_popup, &DateEditPopup::picked, this, &DateEdit::pick);
    }
    return m_popup;
}

void DateEdit::showCalendar() {
    if (isReadOnly() || !isEnabled())
        return;
    calendarPopup();
    m_popup->popUp(date());
}

void DateEdit::hideCalendar() {
    if (m_popup)
        m_popup->hide();
}

bool DateEdit::calendarVisible() const {
    return m_popup && m_popup->isVisible();
}

void DateEdit::pick(const QDate& date) {
    setDate(date);
    setFocus(Qt::PopupFocusReason);
    selectAll();
    emit datePicked();
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (event->key() == Qt::Key_F4 || altDown) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace platform::ui
