#include "FlatButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace forms {

namespace {
constexpr QColor navy(0, 0, 128);
constexpr int gap = 1;
constexpr int largestPicture = 32;
} // namespace

FlatButton::FlatButton(const QString& name, const QString& caption, const QString& hint,
                       const QIcon& picture, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setIcon(picture);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette navyText = palette();
    navyText.setColor(QPalette::ButtonText, navy);
    setPalette(navyText);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);

    const int textHeight = fontMetrics().height();
    const int side = qBound(0, height() - textHeight - 3 * gap, largestPicture);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = icon().pixmap(QSize(side, side), devicePixelRatio(), mode);
    const int shift = isDown() ? 1 : 0;
    painter.drawPixmap((width() - side) / 2 + shift, gap + shift, picture);
    const QRect caption(shift, gap + side + gap + shift, width(), textHeight);
    painter.drawItemText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                         isEnabled(), text(), QPalette::ButtonText);
}

} // namespace forms
