#include "FlatButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace forms {

namespace {
constexpr QColor navy(0, 0, 128);
constexpr int gap = 1;
constexpr int largestPicture = 32;
constexpr int smallestPictureAbove = 24;
constexpr int besidePicture = 20;
constexpr int besideGap = 4;
constexpr int padding = 6;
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

QSize FlatButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int caption = metrics.horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    const int picture = icon().isNull() ? 0 : besidePicture + besideGap;
    return {caption + picture + 2 * padding, metrics.height() + 2 * padding};
}

QSize FlatButton::minimumSizeHint() const {
    return sizeHint() - QSize(2 * padding, 2 * padding);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    const int shift = isDown() ? 1 : 0;
    painter.translate(shift, shift);
    const int textHeight = fontMetrics().height();
    if (height() - textHeight - 3 * gap >= smallestPictureAbove)
        paintPictureAbove(painter, textHeight);
    else
        paintPictureBeside(painter);
}

// A tall button: the picture above the caption, as large as the room allows.
void FlatButton::paintPictureAbove(QStylePainter& painter, int textHeight) {
    const int side = qBound(0, height() - textHeight - 3 * gap, largestPicture);
    painter.drawPixmap((width() - side) / 2, gap, picture(side));
    const QRect caption(0, gap + side + gap, width(), textHeight);
    painter.drawItemText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                         isEnabled(), text(), QPalette::ButtonText);
}

// A short toolbar button: a picture above the caption would be a few pixels, so it stands
// beside the caption at a readable size.
void FlatButton::paintPictureBeside(QStylePainter& painter) {
    const int side = icon().isNull() ? 0 : std::min(besidePicture, height() - 2 * gap);
    const int caption = fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    const int used = side > 0 ? side + besideGap + caption : caption;
    const int left = std::max(0, (width() - used) / 2);
    if (side > 0)
        painter.drawPixmap(left, (height() - side) / 2, picture(side));
    const QRect area(side > 0 ? left + side + besideGap : left, 0, width(), height());
    painter.drawItemText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                         isEnabled(), text(), QPalette::ButtonText);
}

QPixmap FlatButton::picture(int side) const {
    return icon().pixmap(QSize(side, side), devicePixelRatio(),
                         isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace forms
