/*
 * Builds a dialog with a toolbar strip and leaves fonts, layout and sizing to shared helpers. When
 * shown, it runs the base handler first, then FormShow if ownShow reports true, with `placed`
 * carried from one show to the next.
 */
#include "C_Global_Form5.h"

#include "FormToolBar.h"
#include "FormWindow.h"

#include <QShowEvent>

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Panel_ToolBar(new forms::FormToolBar(this, 70)) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    forms::applyFormFont(this);
    forms::layOutToolBar(this, Panel_ToolBar);
    setClientSize(QSize(398, 210));
}

void TF_Global_Form5::setClientSize(QSize size) {
    forms::setClientSize(this, size, sizeable);
}

// Applies the current size again, because the flag takes effect through forms::setClientSize.
void TF_Global_Form5::setSizeable(bool value) {
    sizeable = value;
    setClientSize(size());
}

void TF_Global_Form5::setClientWidget(QWidget* client) {
    forms::setClientWidget(this, client);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (forms::ownShow(this, event, placed))
        FormShow();
}
