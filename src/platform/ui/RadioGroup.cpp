#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace platform::ui {

namespace {
// Room the caption takes above the items, and the items' margin from the box's sides.
constexpr int captionHeight = 14;
constexpr int sideMargin = 8;
constexpr int bottomMargin = 4;
} // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : GroupFrame(caption, parent), m_group(new QButtonGroup(this)), m_columns(columns) {
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        m_group->addButton(button, int(m_buttons.size()));
        m_buttons << button;
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
    arrange();
}

int RadioGroup::itemIndex() const {
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (QRadioButton* chosen = button(index)) {
        chosen->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        emit itemIndexChanged(-1);
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    GroupFrame::resizeEvent(event);
    arrange();
}

// Items fill the columns top to bottom, each row and column taking an equal share of the box.
void RadioGroup::arrange() {
    if (m_buttons.isEmpty())
        return;
    const int rows = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const int columnWidth = (width() - 2 * sideMargin) / m_columns;
    const int rowHeight = (height() - captionHeight - bottomMargin) / rows;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        QRadioButton* button = m_buttons[i];
        const int buttonHeight = button->sizeHint().height();
        button->setGeometry(sideMargin + column * columnWidth,
                            captionHeight + row * rowHeight + (rowHeight - buttonHeight) / 2,
                            columnWidth, buttonHeight);
    }
}

} // namespace platform::ui
