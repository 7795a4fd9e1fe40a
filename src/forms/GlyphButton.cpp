#include "GlyphButton.h"

#include <QToolButton>

namespace forms {

QToolButton* glyphButton(QWidget* parent, const QString& name, const QString& hint,
                         const QString& glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setText(glyph);
    button->setAccessibleName(hint); // a screen reader would read the glyph
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace forms
