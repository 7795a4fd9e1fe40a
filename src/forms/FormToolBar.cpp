#include "FormToolBar.h"

#include "FlatButton.h"

#include <QHBoxLayout>
#include <algorithm>

namespace forms {

namespace {

constexpr int panelHeight = 37;
constexpr int topStripHeight = 5;
constexpr int toolBarHeight = 30;
constexpr int buttonHeight = 26;
constexpr int bevelHeight = 3;

void paintWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

FormToolBar::FormToolBar(QWidget* form, int widthOfButtons)
    : QFrame(form), buttonWidth(widthOfButtons), Panel_TopToolBar(new QFrame(this)),
      ToolBar1(new QWidget(this)), buttons(new QHBoxLayout(ToolBar1)),
      Bevel_Panel(new QFrame(this)) {
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(panelHeight);
    paintWhite(this);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    paintWhite(Panel_TopToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    paintWhite(ToolBar1);
    buttons->setContentsMargins(0, (toolBarHeight - buttonHeight) / 2, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    addDivider(QStringLiteral("Panel_Separator_1"), 1);
}

QToolButton* FormToolBar::addButton(const QString& name, const QString& caption,
                                    const QString& hint, const QIcon& picture, int width) {
    auto* button = new FlatButton(name, caption, hint, picture, ToolBar1);
    // Never narrower than its caption and picture: a clipped caption ("Imprim") reads as a fault.
    button->setFixedSize(
        std::max(width > 0 ? width : buttonWidth, button->minimumSizeHint().width()), buttonHeight);
    append(button);
    return button;
}

QWidget* FormToolBar::addDivider(const QString& name, int width) {
    auto* divider = new QWidget(ToolBar1);
    divider->setObjectName(name);
    divider->setFixedSize(width, buttonHeight);
    append(divider);
    return divider;
}

void FormToolBar::append(QWidget* item) {
    buttons->insertWidget(buttons->count() - 1, item); // before the closing stretch
}

// The bottom line overlaps the toolbar's last pixel, as the strip is one pixel shorter than
// its parts.
void FormToolBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Panel_TopToolBar->setGeometry(0, 0, width(), topStripHeight);
    ToolBar1->setGeometry(0, topStripHeight, width(), toolBarHeight);
    Bevel_Panel->setGeometry(0, panelHeight - bevelHeight, width(), bevelHeight);
    Bevel_Panel->raise();
}

} // namespace forms
