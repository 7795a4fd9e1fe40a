#pragma once

#include <QGroupBox>

namespace platform::ui {

// A group box drawn as the ERP's windows draw it: an etched frame whose top line runs through
// the middle of the caption, so that controls placed 16 pixels down stand inside the frame.
class GroupFrame : public QGroupBox {
    Q_OBJECT
public:
    GroupFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::ui
