#pragma once

#include <QToolButton>

class QStylePainter;

namespace forms {

// A flat toolbar button of the ERP: navy bold text with its picture, a frame only under the
// mouse, and never the keyboard focus. On a tall button the picture stands above the caption
// and takes the height the caption leaves; on a short one it stands beside the caption, where
// it keeps a readable size.
class FlatButton : public QToolButton {
public:
    FlatButton(const QString& name, const QString& caption, const QString& hint,
               const QIcon& picture, QWidget* parent);

    QSize sizeHint() const override;
    // The caption and picture side by side, without any room around them.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPictureAbove(QStylePainter& painter, int textHeight);
    void paintPictureBeside(QStylePainter& painter);
    QPixmap picture(int side) const;
};

} // namespace forms
