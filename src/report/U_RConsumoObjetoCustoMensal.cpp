// The report window's query and pipeline of the summary month by month (ExecucaoConsumo runs it).
#include "U_RConsumoObjetoCusto.h"
#include "platform/db/Query.h"
#include "platform/report/Pipeline.h"

using platform::db::Query;

void TF_RConsumoObjetoCusto::criaMensal() {
    Q_RelatorioMensal = new Query(this);
    Q_RelatorioMensal->setObjectName(QStringLiteral("Q_RelatorioMensal"));
    Q_RelatorioMensal->beforeOpen = [this](Query& q) { vinculaFiltrosAbertura(q); };
    ppBDEPipelineMensal = new platform::report::Pipeline(this, Q_RelatorioMensal);
    ppBDEPipelineMensal->setObjectName(QStringLiteral("ppBDEPipelineMensal"));
    ppBDEPipelineMensal->setUserName(QStringLiteral("BDEPipelineMensal"));
    ppBDEPipelineMensal->setCloseDataSet(true);
}
