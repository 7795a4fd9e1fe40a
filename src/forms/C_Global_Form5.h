#pragma once

#include <QDialog>

namespace forms {
class FormToolBar;
}

// The plain base window of the ERP: a single-border window with the white toolbar strip at the
// top (`Panel_ToolBar`, whose `ToolBar1` holds 70-pixel buttons) and the client area below it.
// It has no behaviour of its own.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

protected:
    // Runs each time the window is shown; a derived window that replaces it calls this first.
    virtual void FormShow() {}

    // Size of the client area; fixed unless the window is sizeable.
    void setClientSize(QSize size);
    void setSizeable(bool value);
    // Fills the client area below the toolbar with one widget (call once).
    void setClientWidget(QWidget* client);

    void showEvent(QShowEvent* event) override;

    forms::FormToolBar* Panel_ToolBar;

private:
    bool sizeable = false;
    bool placed = false;
};
