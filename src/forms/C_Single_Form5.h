#pragma once

#include "C_Global_Form5.h"

class QKeyEvent;
class QMenu;
class QToolButton;

// The simple window of the ERP: sizeable, with the close button `B_Sair` on the toolbar, the
// pop-up menu `PopupMenu3` whose `Sair1` (Esc) presses it, and Enter moving to the next field.
// Handlers run in the constructor (FormCreate) or from events; a derived window that replaces a
// handler calls the base one first.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

protected:
    // Key preview: returns true when the key was consumed.
    virtual bool FormKeyPress(QObject* Sender, QKeyEvent* Key);
    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

private:
    void FormCreate();
};
