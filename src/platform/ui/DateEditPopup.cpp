#include "DateEditPopup.h"

#include "Localizer.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

DateEditPopup::DateEditPopup(QWidget* owner)
    : QFrame(owner, Qt::Popup), m_owner(owner), m_calendar(new QCalendarWidget(this)),
      m_today(new QPushButton(this)), m_clear(new QPushButton(this)) {
    setObjectName(QStringLiteral("DateEditPopup"));
    setFrameShape(QFrame::Box);
    m_calendar->setObjectName(QStringLiteral("Calendario"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    m_today->setObjectName(QStringLiteral("Hoje"));
    m_clear->setObjectName(QStringLiteral("Limpar"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_today);
    buttons->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);

    // Each pick closes the popup first, so the owner gets the focus back before it reacts.
    auto choose = [this](const QDate& date) {
        hide();
        emit picked(date);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
    connect(m_today, &QPushButton::clicked, this, [choose] { choose(QDate::currentDate()); });
    connect(m_clear, &QPushButton::clicked, this, [choose] { choose(QDate()); });
}

void DateEditPopup::popUp(const QDate& current) {
    const Localizer& texts = Localizer::instance();
    m_today->setText(texts.text(QStringLiteral("DateEditToday"), QStringLiteral("Hoje")));
    m_clear->setText(texts.text(QStringLiteral("DateEditClear"), QStringLiteral("Limpar")));
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    adjustSize();
    move(m_owner->mapToGlobal(QPoint(0, m_owner->height())));
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEditPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace platform::ui
