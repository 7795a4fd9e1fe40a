#pragma once

#include <QFrame>

class QHBoxLayout;
class QIcon;
class QToolButton;

namespace forms {

// The white toolbar strip at the top of the ERP's windows (`Panel_ToolBar`, 37 pixels high): the
// top strip `Panel_TopToolBar`, the toolbar `ToolBar1` with `Panel_Separator_1` and the flat
// buttons, and the bottom line `Bevel_Panel`.
class FormToolBar : public QFrame {
public:
    FormToolBar(QWidget* form, int widthOfButtons);

    // A flat button (FlatButton) appended to ToolBar1, 26 pixels high; a width of 0 takes the
    // toolbar's button width.
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint,
                           const QIcon& picture, int width = 0);
    // An empty gap between buttons.
    QWidget* addDivider(const QString& name, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void append(QWidget* item);

    int buttonWidth;
    QFrame* Panel_TopToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* buttons;
    QFrame* Bevel_Panel;
};

} // namespace forms
