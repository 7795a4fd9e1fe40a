#pragma once

#include <QDialog>
#include <exception>

// The module's message window and application-wide exception handler.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner);

    QString sMensagemTecnica;

    void Translate(QObject* sender, const std::exception& error);
};

extern TF_Erro* F_Erro;
