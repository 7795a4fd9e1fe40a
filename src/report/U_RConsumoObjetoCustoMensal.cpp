// The report window's summary month by month: "Mês a mês" in "Comparar com" and the run of a
// summary with one column per month of the period and a total.
#include "ChavesLinha.h"
#include "ConsumoLayouts.h"
#include "FiltroRelatorio.h"
#include "PeriodoMensal.h"
#include "SelecaoLayout.h"
#include "U_RConsumoObjetoCusto.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "report/sql/ConsumoSql.h"

#include <QCheckBox>
#include <QComboBox>

using platform::db::Query;
using platform::report::Report;

namespace {

double dia(const QDate& data) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(data));
}

QString sufixo(int n) {
    return QStringLiteral("_M%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

void TF_RConsumoObjetoCusto::criaMensal() {
    Q_RelatorioMensal = new Query(this);
    Q_RelatorioMensal->setObjectName(QStringLiteral("Q_RelatorioMensal"));
    Q_RelatorioMensal->beforeOpen = [this](Query& q) { vinculaFiltrosAbertura(q); };
    ppBDEPipelineMensal = new platform::report::Pipeline(this, Q_RelatorioMensal);
    ppBDEPipelineMensal->setObjectName(QStringLiteral("ppBDEPipelineMensal"));
    ppBDEPipelineMensal->setUserName(QStringLiteral("BDEPipelineMensal"));
    ppBDEPipelineMensal->setCloseDataSet(true);
}

// The layout is made for the period's months; the one of the run before goes once its preview
// has gone.
Report& TF_RConsumoObjetoCusto::preparaMensal(const FiltroRelatorio& filtro,
                                              const SelecaoLayout& escolha,
                                              const ObjetosCusto& objetos) {
    const mensal::Periodo periodo = filtro.periodo();
    if (const QString recusa = mensal::recusa(periodo); !recusa.isEmpty()) {
        platform::ui::showMessage(platform::ui::MessageKind::Information, recusa, this);
        throw platform::ui::SilentAbort();
    }
    const std::vector<mensal::Periodo> meses = mensal::meses(periodo);
    const bool quantidades = filtro.quantidades();
    const int n = static_cast<int>(meses.size());
    if (ppReportMensal)
        ppReportMensal->deleteLater();
    ppReportMensal = ConsumoLayouts::mensal(this, QString::fromLatin1(escolha.layout), n,
                                            quantidades, ppBDEPipelineMensal, layouts->ppBDEEmp());
    ChavesLinha::marca(*ppReportMensal);
    connect(ppReportMensal, &Report::pageGenerated, layouts, &ConsumoLayouts::pageGenerated);
    connect(ppReportMensal, &Report::fileWritten, layouts, &ConsumoLayouts::fileWritten);
    ppReportMensal->beforePrint = [this](Report& sender) {
        preparaImpressao(sender, sender.objectName() == QLatin1String("ppReport_OF_Mensal"));
    };
    QStringList legendas;
    for (const mensal::Periodo& mes : meses)
        legendas << mensal::legenda(mes);
    legendasMensais(*ppReportMensal, escolha, legendas, quantidades,
                    mensal::notaIncompletos(meses));

    Q_RelatorioMensal->close();
    Q_RelatorioMensal->setSql(ConsumoSql::relatorioMensal(!escolha.familiaPrimeiro, n));
    vinculaParametros(*Q_RelatorioMensal, filtro, escolha, objetos);
    for (int i = 0; i < n; ++i) {
        Q_RelatorioMensal->paramByName(QStringLiteral("DATA_INICIAL") + sufixo(i + 1))
            .setAsDateTime(dia(meses[i].first));
        Q_RelatorioMensal->paramByName(QStringLiteral("DATA_FINAL") + sufixo(i + 1))
            .setAsDateTime(dia(meses[i].second));
    }
    legendaObjetos(*ppReportMensal, filtro, objetos);
    abreConsulta(*Q_RelatorioMensal);
    return *ppReportMensal;
}

// The filters' captions as the summary's, the months' names, and what the columns hold.
void TF_RConsumoObjetoCusto::legendasMensais(Report& mensal, const SelecaoLayout& escolha,
                                             const QStringList& meses, bool quantidades,
                                             const QString& incompletos) {
    const ConsumoLayouts::RunTimeComponents de =
        ConsumoLayouts::runTimeComponents(*layouts->layout(QString::fromLatin1(escolha.layout)));
    const ConsumoLayouts::RunTimeComponents para = ConsumoLayouts::runTimeComponents(mensal);
    const std::pair<platform::report::Label*, platform::report::Label*> copias[] = {
        {de.familia, para.familia},     {de.grupo, para.grupo},
        {de.material, para.material},   {de.valorUnitario, para.valorUnitario},
        {de.materiais, para.materiais}, {de.almoxarifado, para.almoxarifado}};
    for (auto [origem, destino] : copias)
        destino->setCaption(origem->caption());
    QString aviso = QStringLiteral("Mês a mês: cada coluna é o relatório do seu mês; Total, o do "
                                   "período inteiro");
    if (!incompletos.isEmpty())
        aviso += QStringLiteral(" — ") + incompletos;
    ConsumoLayouts::informaMeses(mensal, meses, quantidades, aviso);
}
