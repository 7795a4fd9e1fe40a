#pragma once

#include "GroupFrame.h"

#include <QList>

class QButtonGroup;
class QRadioButton;

namespace platform::ui {

// A titled box of exclusive options laid out in columns; its state is the index of the chosen
// item (-1 for none).
class RadioGroup : public GroupFrame {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return m_buttons.value(index); }
    int count() const { return int(m_buttons.size()); }

signals:
    // The chosen item changed, by the user or by the program.
    void itemIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    int m_columns;
};

} // namespace platform::ui
