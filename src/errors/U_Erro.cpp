#include "U_Erro.h"

#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
    sMensagemTecnica = platform::ui::errorText(error);
    platform::ui::showMessage(platform::ui::MessageKind::Error, sMensagemTecnica);
}
