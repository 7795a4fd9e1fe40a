#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QKeyEvent;
class QMenu;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace forms {
class FormToolBar;
}

// The base of the report parameter windows: the toolbar with "&Visualiza", "&Imprime" and
// "&Sair", the pop-up menu `PopupMenu1`, Enter moving to the next field, and the guard that keeps
// a view or print action from running twice at once.
//
// A derived window supplies its actions by overriding B_VisualizaClick / B_ImprimeClick, or by
// assigning other handlers to EventoVisualizaFilho / EventoImprimeFilho in its constructor (the
// report window runs its B_VisualizaClick from both buttons). The buttons always reach them
// through the guarded ClickVisualiza / ClickImprime. The base binds nothing to the menu items;
// a derived window does. FormCreate runs in the constructor, before the derived window's own
// creation step; a derived window that replaces another handler calls the base one first.
class TF_Print_Form : public QDialog {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TF_Print_Form(QWidget* parent = nullptr);
    ~TF_Print_Form() override;

protected:
    virtual void FormShow();
    // Key preview: returns true when the key was consumed.
    virtual bool FormKeyPress(QObject* Sender, QKeyEvent* Key);
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    // The printer set-up dialog `PrintDialog1`, with page-number selection.
    void B_ConfiguraClick(QObject* Sender);
    // The guarded click handlers of B_Visualiza and B_Imprime.
    void ClickVisualiza(QObject* Sender);
    void ClickImprime(QObject* Sender);

    // Size of the client area, which the single border keeps fixed.
    void setClientSize(QSize size);
    // Fills the client area below the toolbar with one widget (call once).
    void setClientWidget(QWidget* client);

    void showEvent(QShowEvent* event) override;

    forms::FormToolBar* Panel_ToolBar;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu1;
    QAction* Visualiza1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Sair1 = nullptr;

    // True while a guarded view or print action runs.
    bool BotaoClicado = false;
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;

private:
    void FormCreate();
    void runGuarded(QObject* Sender, const TNotifyEvent& handler);

    std::unique_ptr<QPrinter> printer;
    QPrintDialog* PrintDialog1 = nullptr;
    bool placed = false;
};
