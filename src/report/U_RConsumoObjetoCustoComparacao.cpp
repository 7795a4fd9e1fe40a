// The report window's comparison of two periods: the "Comparar com" choice and the run of a
// summary beside the same summary of the other period.
#include "ConsumoLayouts.h"
#include "FiltroControles.h"
#include "FiltroRelatorio.h"
#include "PeriodoComparado.h"
#include "SelecaoLayout.h"
#include "U_RConsumoObjetoCusto.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GroupFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "report/sql/ConsumoSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using platform::db::Query;
using platform::report::Report;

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

// Binds the comparison statement of the summary kind as the plain run binds its own, with the
// comparison period besides; the layout is the summary's comparison.
Report& TF_RConsumoObjetoCusto::preparaComparacao(const FiltroRelatorio& filtro,
                                                  const SelecaoLayout& escolha,
                                                  const ObjetosCusto& objetos) {
    const comparacao::Periodo relatorio = filtro.periodo();
    const comparacao::Periodo outro = filtro.periodoComparado();
    if (const QString recusa = comparacao::recusa(relatorio, outro); !recusa.isEmpty()) {
        platform::ui::showMessage(platform::ui::MessageKind::Information, recusa, this);
        throw platform::ui::SilentAbort();
    }
    Q_RelatorioComparado->close();
    Q_RelatorioComparado->setSql(ConsumoSql::relatorioComparado(!escolha.familiaPrimeiro));
    vinculaParametros(*Q_RelatorioComparado, filtro, escolha, objetos);
    const auto dia = [](const QDate& dataDoDia) {
        return static_cast<double>(QDate(1899, 12, 30).daysTo(dataDoDia));
    };
    Q_RelatorioComparado->paramByName(QStringLiteral("DATA_INICIAL_COMP"))
        .setAsDateTime(dia(outro.first));
    Q_RelatorioComparado->paramByName(QStringLiteral("DATA_FINAL_COMP"))
        .setAsDateTime(dia(outro.second));
    layouts->ppBDEPipelineComparacao()->setOpenDataSet(true);
    Report& layout =
        *layouts->layout(ConsumoLayouts::comparativo(QString::fromLatin1(escolha.layout)));
    legendaObjetos(layout, filtro, objetos);
    abreConsulta(*Q_RelatorioComparado);
    ConsumoLayouts::runTimeComponents(layout).comparacao->setCaption(
        comparacao::legenda(relatorio, outro));
    return layout;
}
