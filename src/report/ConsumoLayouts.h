#pragma once

#include "LayoutComponents.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <utility>

namespace platform::db {
class Query;
}

// The ten layouts of the consumption report and the three pipelines that feed them, as the
// report window owns them: ppReport_FOM, ppReport_FO, ppReport_FM, ppReport_F,
// ppReport_FAnalitico over ppBDEPipeline1 (Q_Relatorio); ppReport_OFM, ppReport_OF,
// ppReport_OM, ppReport_O, ppReport_OAnalitico over ppBDEPipeline2 (Q_RelatorioObjetoCusto);
// the company line of every header over ppBDEEmp (q_Empresa). The lines of the eight summaries
// carry their keys (ChavesLinha) for a preview to open. Every component carries its name
// as objectName, so the window finds reports, run-time labels, logos and bands with findChild.
class ConsumoLayouts : public QObject {
    Q_OBJECT
public:
    // comparado: the query of the comparison layouts (Q_RelatorioComparado), which exist only
    // with it.
    ConsumoLayouts(QObject* owner, platform::db::Query* relatorio,
                   platform::db::Query* relatorioObjetoCusto, platform::db::Query* empresa,
                   platform::db::Query* comparado = nullptr);

    platform::report::Pipeline* ppBDEPipeline1() const { return m_pipeline1; }
    platform::report::Pipeline* ppBDEPipeline2() const { return m_pipeline2; }
    platform::report::Pipeline* ppBDEEmp() const { return m_empresa; }

    // A layout by name ("ppReport_FOM", "ppReport_FOM_Comparativo"), nullptr when there is none.
    platform::report::Report* layout(const QString& name) const;
    // The ten layouts.
    QList<platform::report::Report*> layouts() const { return m_layouts; }
    // The eight summaries beside another period, over ppBDEPipelineComparacao; the name of the
    // one that compares a summary layout.
    QList<platform::report::Report*> comparativos() const { return m_comparativos; }
    static QString comparativo(const QString& resumo);
    platform::report::Pipeline* ppBDEPipelineComparacao() const { return m_comparacao; }

    // The components of one layout that the report run fills, as its builder recorded them.
    using RunTimeComponents = layout::RunTimeComponents;
    static RunTimeComponents runTimeComponents(const platform::report::Report& layout);
    // The chart of the summary layouts, family first or cost object first; the analytic
    // layouts have none.
    static platform::report::Report::ChartSpec grafico(bool familiaPrimeiro);
    // A comparison's chart shows both periods side by side, named by their dates
    // ("01/12/2026 a 31/12/2026"), the bars in the order of the period's values.
    static void informaPeriodos(platform::report::Report& comparativo,
                                const std::pair<QDate, QDate>& periodo,
                                const std::pair<QDate, QDate>& comparado);

    // The listing of the movements behind one line of a summary, family first or cost object
    // first: the analytic layout of that order over a pipeline of its own, named
    // ppReport_FLancamentos or ppReport_OLancamentos, with the same run-time components. Its
    // header says which line's movements it holds and, when there is one, a note on their values.
    static platform::report::Report* lancamentos(QObject* owner, bool familiaPrimeiro,
                                                 platform::report::Pipeline* pipeline,
                                                 platform::report::Pipeline* empresa);
    static void informaLinha(platform::report::Report& lancamentos, const QString& linha,
                             const QString& aviso);
    // A summary laid out month by month (ppReport_F_Mensal, …) over a pipeline of its own, on A4
    // on its side: meses columns (1 to 12) and a total, of values, or of quantities and values.
    // informaMeses names the months' columns, in the page, the flat table and the chart (the
    // months' values stacked into each key's bar), and says in the header what the columns are.
    static platform::report::Report* mensal(QObject* owner, const QString& resumo, int meses,
                                            bool quantidades, platform::report::Pipeline* pipeline,
                                            platform::report::Pipeline* empresa);
    static void informaMeses(platform::report::Report& mensal, const QStringList& legendas,
                             bool quantidades, const QString& aviso);
    // The columns of every layout's flat table.
    static std::vector<platform::report::Report::DataColumn> colunasDados();

signals:
    // Relayed from the layouts made for one run (month by month), for a host that follows the
    // window's layouts before the run made them.
    void pageGenerated(int number);
    void fileWritten(const QString& fileName);

private:
    platform::report::Pipeline* m_pipeline1;
    platform::report::Pipeline* m_pipeline2;
    platform::report::Pipeline* m_empresa;
    platform::report::Pipeline* m_comparacao = nullptr;
    QList<platform::report::Report*> m_layouts;
    QList<platform::report::Report*> m_comparativos;
};
