#include "FormWindow.h"

#include <QCoreApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>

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
