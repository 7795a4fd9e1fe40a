#include "FiltroControles.h"

#include "forms/NumEdit.h"
#include "platform/ui/DrawnIcon.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace FiltroControles {

namespace {

constexpr int toolBarHeight = 37;
constexpr int rowHeight = 21;
constexpr int labelHeight = 13;
constexpr int rightMargin = 8;
constexpr QColor navy(0, 0, 128);

QIcon lupa() {
    return platform::ui::drawnIcon(QSize(16, 16), [](QPainter& painter) {
        painter.setPen(QPen(navy, 1.6));
        painter.setBrush(QColor(200, 225, 255));
        painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        painter.setPen(QPen(navy, 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    });
}

} // namespace

QFont fonte(bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top - toolBarHeight, width,
                         height > 0 ? height : control->sizeHint().height());
}

QLabel* rotulo(QWidget* area, const QString& name, const QString& caption, int left, int top,
               int width) {
    auto* label = new QLabel(caption, area);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int needed = std::max(width, label->sizeHint().width());
    place(label, left + width - needed, top, needed, labelHeight);
    return label;
}

QLabel* descricao(QWidget* area, const QString& name, int left, int top) {
    auto* label = new QLabel(QStringLiteral("<Todos>"), area);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(fonte(true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, navy);
    label->setPalette(palette);
    place(label, left, top, area->width() - left - rightMargin, labelHeight);
    return label;
}

QToolButton* botaoPesquisa(QWidget* area, const QString& name, int left, int top) {
    auto* button = new QToolButton(area);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(lupa());
    button->setIconSize(QSize(16, 16));
    place(button, left, top, rowHeight, rowHeight);
    return button;
}

void nomeia(QWidget* campo, QLabel* rotulo, const QString& nome, const QString& descricao) {
    if (rotulo)
        rotulo->setBuddy(campo);
    campo->setAccessibleName(nome);
    campo->setAccessibleDescription(descricao);
}

TNumEdit* campoCodigo(QWidget* area, const QString& name, int left, int top) {
    auto* edit = new TNumEdit(area);
    edit->setObjectName(name);
    edit->setAlignment(taRightJustify);
    edit->setDecimals(0);
    edit->setShowSeparator(true);
    edit->clear(); // a field that never held a value has no text
    place(edit, left, top, 80, rowHeight);
    return edit;
}

} // namespace FiltroControles
