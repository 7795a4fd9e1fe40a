#include "FormWindow.h"

#include <QCoreApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace forms {

void applyFormFont(QWidget* form) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    form->setFont(font);
}

void layOutToolBar(QWidget* form, QWidget* toolBar) {
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addStretch(1);
}

void setClientWidget(QWidget* form, QWidget* client) {
    auto* layout = static_cast<QVBoxLayout*>(form->layout());
    delete layout->takeAt(1); // the stretch that held the client area free
    layout->addWidget(client, 1);
}

void setClientSize(QWidget* form, QSize size, bool sizeable) {
    if (sizeable) {
        form->setMinimumSize(0, 0);
        form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        form->resize(size);
    } else {
        form->setFixedSize(size);
    }
}

void centreOnScreen(QWidget* form) {
    const QScreen* screen = form->screen();
    if (!screen)
        return;
    // A window that may shrink is made to fit the screen, its frame and title bar included.
    const QRect available = screen->availableGeometry();
    const QSize decoration = form->frameGeometry().size() - form->size();
    if (form->minimumSize() != form->maximumSize()) {
        QSize fitted = form->size().boundedTo(available.size() - decoration);
        // Cut in height, it scrolls: the vertical scroll bar's room comes on top of its width.
        if (fitted.height() < form->height())
            fitted.setWidth(
                std::min({form->width() + form->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                          form->maximumWidth(), available.width() - decoration.width()}));
        form->resize(fitted);
    }
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

bool ownShow(QWidget* form, const QShowEvent* event, bool& placed) {
    if (event->spontaneous())
        return false;
    if (!placed)
        centreOnScreen(form);
    placed = true;
    return true;
}

void processPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace forms
