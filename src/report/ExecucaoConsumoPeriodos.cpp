// The runs of ExecucaoConsumo over other periods: a summary beside the same summary of the period
// it is compared with, and a summary month by month.
#include "ChavesLinha.h"
#include "ConsumoLayouts.h"
#include "ExecucaoConsumo.h"
#include "FiltroRelatorio.h"
#include "PeriodoMensal.h"
#include "U_RConsumoObjetoCusto.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "report/sql/ConsumoSql.h"

using platform::report::Report;

namespace {

double dia(const QDate& data) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(data));
}

QString sufixo(int n) {
    return QStringLiteral("_M%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Binds the comparison statement of the summary kind as the plain run binds its own, with the
// comparison period besides; the layout is the summary's comparison.
Report& ExecucaoConsumo::preparaComparacao(const FiltroRelatorio& filtro,
                                           const SelecaoLayout& escolha,
                                           const ObjetosCusto& objetos) {
    const comparacao::Periodo relatorio = filtro.periodo();
    const comparacao::Periodo outro = filtro.periodoComparado();
    if (const QString recusa = comparacao::recusa(relatorio, outro); !recusa.isEmpty()) {
        platform::ui::refuse(platform::ui::MessageKind::Information, recusa, &janela);
    }
    janela.Q_RelatorioComparado->close();
    janela.Q_RelatorioComparado->setSql(ConsumoSql::relatorioComparado(!escolha.familiaPrimeiro));
    vinculaParametros(*janela.Q_RelatorioComparado, filtro, escolha, objetos);
    janela.Q_RelatorioComparado->paramByName(QStringLiteral("DATA_INICIAL_COMP"))
        .setAsDateTime(dia(outro.first));
    janela.Q_RelatorioComparado->paramByName(QStringLiteral("DATA_FINAL_COMP"))
        .setAsDateTime(dia(outro.second));
    janela.layouts->ppBDEPipelineComparacao()->setOpenDataSet(true);
    Report& layout =
        *janela.layouts->layout(ConsumoLayouts::comparativo(QString::fromLatin1(escolha.layout)));
    legendaObjetos(layout, filtro, objetos);
    abreConsulta(*janela.Q_RelatorioComparado);
    ConsumoLayouts::runTimeComponents(layout).comparacao->setCaption(
        comparacao::legenda(relatorio, outro));
    ConsumoLayouts::informaPeriodos(layout, relatorio, outro);
    return layout;
}

// The layout is made for the period's months; the one of the run before goes once its preview
// has gone.
Report& ExecucaoConsumo::preparaMensal(const FiltroRelatorio& filtro, const SelecaoLayout& escolha,
                                       const ObjetosCusto& objetos) {
    const mensal::Periodo periodo = filtro.periodo();
    if (const QString recusa = mensal::recusa(periodo); !recusa.isEmpty()) {
        platform::ui::refuse(platform::ui::MessageKind::Information, recusa, &janela);
    }
    const std::vector<mensal::Periodo> meses = mensal::meses(periodo);
    const bool quantidades = filtro.quantidades();
    const int n = static_cast<int>(meses.size());
    if (janela.ppReportMensal)
        janela.ppReportMensal->deleteLater();
    janela.ppReportMensal =
        ConsumoLayouts::mensal(&janela, QString::fromLatin1(escolha.layout), n, quantidades,
                               janela.ppBDEPipelineMensal, janela.layouts->ppBDEEmp());
    ChavesLinha::marca(*janela.ppReportMensal);
    QObject::connect(janela.ppReportMensal, &Report::pageGenerated, janela.layouts,
                     &ConsumoLayouts::pageGenerated);
    QObject::connect(janela.ppReportMensal, &Report::fileWritten, janela.layouts,
                     &ConsumoLayouts::fileWritten);
    janela.ppReportMensal->beforePrint = [dona = &janela](Report& sender) {
        dona->preparaImpressao(sender, sender.objectName() == QLatin1String("ppReport_OF_Mensal"));
    };
    QStringList legendas;
    for (const mensal::Periodo& mes : meses)
        legendas << mensal::legenda(mes);
    legendasMensais(*janela.ppReportMensal, escolha, legendas, quantidades,
                    mensal::notaIncompletos(meses));

    janela.Q_RelatorioMensal->close();
    janela.Q_RelatorioMensal->setSql(ConsumoSql::relatorioMensal(!escolha.familiaPrimeiro, n));
    vinculaParametros(*janela.Q_RelatorioMensal, filtro, escolha, objetos);
    for (int i = 0; i < n; ++i) {
        janela.Q_RelatorioMensal->paramByName(QStringLiteral("DATA_INICIAL") + sufixo(i + 1))
            .setAsDateTime(dia(meses[i].first));
        janela.Q_RelatorioMensal->paramByName(QStringLiteral("DATA_FINAL") + sufixo(i + 1))
            .setAsDateTime(dia(meses[i].second));
    }
    legendaObjetos(*janela.ppReportMensal, filtro, objetos);
    abreConsulta(*janela.Q_RelatorioMensal);
    return *janela.ppReportMensal;
}

// The filters' captions as the summary's, the months' names, and what the columns hold.
void ExecucaoConsumo::legendasMensais(Report& mensal, const SelecaoLayout& escolha,
                                      const QStringList& meses, bool quantidades,
                                      const QString& incompletos) {
    const ConsumoLayouts::RunTimeComponents de = ConsumoLayouts::runTimeComponents(
        *janela.layouts->layout(QString::fromLatin1(escolha.layout)));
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
