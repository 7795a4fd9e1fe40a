#pragma once

#include <QToolButton>

namespace forms {

// A flat toolbar button of the ERP: its picture above navy bold text, a frame only under the
// mouse, and never the keyboard focus. It paints itself compactly so that picture and caption
// fit the short toolbar buttons; the picture takes the height the caption leaves.
class FlatButton : public QToolButton {
public:
    FlatButton(const QString& name, const QString& caption, const QString& hint,
               const QIcon& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace forms
