// The month by month layouts of the consumption report.
#include "ConsumoLayouts.h"
#include "LayoutBuilder.h"
#include "platform/report/Label.h"

using namespace platform::report;

namespace {

QString mes(int n) {
    return QStringLiteral("M%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The flat table: the keys as in every layout, then each month's figures under its name, then
// the total's.
std::vector<Report::DataColumn> colunasMensais(const QStringList& legendas, bool quantidades) {
    std::vector<Report::DataColumn> colunas;
    for (const Report::DataColumn& coluna : ConsumoLayouts::colunasDados()) {
        if (coluna.field == QLatin1String("QUANTIDADE"))
            break;
        colunas.push_back(coluna);
    }
    const auto figuras = [&](const QString& sufixo, const QString& legenda) {
        if (quantidades)
            colunas.push_back(
                {QStringLiteral("QUANTIDADE") + sufixo, QStringLiteral("Quantidade ") + legenda});
        colunas.push_back({QStringLiteral("VALOR") + sufixo, QStringLiteral("Valor ") + legenda});
    };
    for (qsizetype i = 0; i < legendas.size(); ++i)
        figuras(QStringLiteral("_") + mes(int(i) + 1), legendas[i]);
    figuras(QString(), QStringLiteral("Total"));
    return colunas;
}

} // namespace

Report* ConsumoLayouts::mensal(QObject* owner, const QString& resumo, int meses, bool quantidades,
                               Pipeline* pipeline, Pipeline* empresa) {
    const layout::LayoutSpec spec = layout::monthlySpec(resumo, meses, quantidades);
    auto* report = new Report(owner);
    report->setObjectName(QString::fromLatin1(spec.name));
    report->setPaper(Paper{.width = 297.0, .height = 210.0});
    report->setPipeline(pipeline);
    report->setDeviceType(Report::DeviceType::Screen);
    report->setAllowPrintToFile(true);
    report->setDocumentName(QStringLiteral("Report"));
    report->setChart(grafico(spec.pipeline == 1));
    new layout::RecordedComponents(report, layout::build(*report, spec, pipeline, empresa));
    return report;
}

void ConsumoLayouts::informaMeses(Report& mensal, const QStringList& legendas, bool quantidades,
                                  const QString& aviso) {
    for (qsizetype i = 0; i < legendas.size(); ++i)
        for (Label* rotulo : mensal.findChildren<Label*>(
                 QStringLiteral("lblMes%1").arg(int(i) + 1, 2, 10, QLatin1Char('0'))))
            rotulo->setCaption(legendas[i]);
    runTimeComponents(mensal).mensal->setCaption(aviso);
    mensal.setDataColumns(colunasMensais(legendas, quantidades));
    Report::ChartSpec grafico = mensal.chart();
    grafico.series.clear();
    for (qsizetype i = 0; i < legendas.size(); ++i)
        grafico.series.push_back({QStringLiteral("VALOR_") + mes(int(i) + 1), legendas[i]});
    grafico.stacked = true;
    mensal.setChart(grafico);
}
