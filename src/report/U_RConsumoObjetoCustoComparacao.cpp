// The report window's "Comparar com" choice (ExecucaoConsumo runs the comparison).
#include "FiltroControles.h"
#include "PeriodoComparado.h"
#include "U_RConsumoObjetoCusto.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GroupFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

void TF_RConsumoObjetoCusto::criaComparacao(QWidget* area) {
    GroupBoxComparacao = new platform::ui::GroupFrame(QStringLiteral("Comparar com"), area);
    GroupBoxComparacao->setObjectName(QStringLiteral("GroupBoxComparacao"));
    FiltroControles::place(GroupBoxComparacao, 45, 492, 392, 52);
    cbComparar = new QComboBox(GroupBoxComparacao);
    cbComparar->setObjectName(QStringLiteral("cbComparar"));
    cbComparar->setAccessibleName(QStringLiteral("Comparar com"));
    cbComparar->addItems({QStringLiteral("Sem comparação"), QStringLiteral("Período anterior"),
                          QStringLiteral("Mesmo período do ano anterior"),
                          QStringLiteral("Outro período"), QStringLiteral("Mês a mês: valor"),
                          QStringLiteral("Mês a mês: quantidade e valor")});
    cbComparar->setGeometry(8, 18, 178, 21);
    cxDateComparacao1 = new platform::ui::DateEdit(GroupBoxComparacao);
    cxDateComparacao1->setObjectName(QStringLiteral("cxDateComparacao1"));
    cxDateComparacao1->setAccessibleName(QStringLiteral("Início do período de comparação"));
    cxDateComparacao1->setGeometry(192, 18, 92, cxDateComparacao1->sizeHint().height());
    cxDateComparacao2 = new platform::ui::DateEdit(GroupBoxComparacao);
    cxDateComparacao2->setObjectName(QStringLiteral("cxDateComparacao2"));
    cxDateComparacao2->setAccessibleName(QStringLiteral("Fim do período de comparação"));
    cxDateComparacao2->setGeometry(292, 18, 92, cxDateComparacao2->sizeHint().height());
    habilitaComparacao();
}

// The dates are the user's only for "Outro período"; the analytic listing compares nothing.
void TF_RConsumoObjetoCusto::habilitaComparacao() {
    GroupBoxComparacao->setEnabled(!CbDetalhe->isChecked());
    const bool datas = cbComparar->currentIndex() == static_cast<int>(Comparacao::Datas);
    cxDateComparacao1->setEnabled(datas);
    cxDateComparacao2->setEnabled(datas);
}
