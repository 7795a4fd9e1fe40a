#pragma once

#include <QDialog>
#include <deque>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The module's message window and application-wide exception handler. An ordinary error is
// shown in the server's wording, keeping the raw message for the user to copy; a failed online
// accounting (a message holding "CTB_ONLINE") opens the inconsistency listing instead.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner);

    // The raw message of the last ordinary error shown.
    QString sMensagemTecnica;

    // The application's exception event. It never throws and never opens the window over
    // itself: an error raised while the window shows waits and is shown once it closes.
    void Translate(QObject* Sender, const std::exception& E);
    void SpeedButton1Click(QObject* Sender);
    void Copiarinformaestcnicas1Click(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pending {
        QString message;
        // False for a failure of the accounting path itself: it is always shown as a message.
        bool mayBeAccounting = true;
        bool operator==(const Pending&) const = default;
    };

    void createComponents();
    void enqueue(const Pending& error, bool first = false);
    void presentPending();
    bool canPresent(const Pending& error) const;
    void present(const Pending& error);
    void showMessage(const QString& message);
    // The server's wording, or the raw message when there is none.
    QString readableMessage(const QString& message);
    // Empty when the server cannot word the message.
    QString serverWording(const QString& message);

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    std::deque<Pending> m_pending;
    bool m_showing = false;
    bool m_listing = false;
};

extern TF_Erro* F_Erro;
