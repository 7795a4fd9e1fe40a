#include "ConsumoLayouts.h"

#include "ChavesLinha.h"
#include "LayoutBuilder.h"
#include "platform/report/Band.h"
#include "platform/report/Label.h"
#include "platform/report/Line.h"

#include <stdexcept>

using namespace platform::report;
using layout::LayoutSpec;

namespace {

const QString kQuantity = QStringLiteral("#,0.00;-#,0.00");
// A listing of the movements behind a line keeps a line of its header for a note on its values.
constexpr double kNoteHeight = 4.0;

Pipeline* makePipeline(QObject* owner, platform::db::Query* query, const QString& name,
                       const QString& userName, bool closeAtEnd) {
    auto* pipeline = new Pipeline(owner, query);
    pipeline->setObjectName(name);
    pipeline->setUserName(userName);
    pipeline->setOpenDataSet(false); // the report run turns opening on before each run
    pipeline->setCloseDataSet(closeAtEnd);
    return pipeline;
}

// One layout as the window owns it: the report, its pipeline, and its components recorded on it.
Report* newLayout(QObject* owner, const LayoutSpec& spec, Pipeline* pipeline, Pipeline* empresa) {
    auto* report = new Report(owner);
    report->setObjectName(QString::fromLatin1(spec.name));
    report->setPipeline(pipeline);
    report->setPasses(spec.analytic ? 2 : 1);
    report->setDeviceType(Report::DeviceType::Screen);
    report->setAllowPrintToFile(true);
    report->setDocumentName(QStringLiteral("Report"));
    report->setDataColumns(ConsumoLayouts::colunasDados());
    new layout::RecordedComponents(report, layout::build(*report, spec, pipeline, empresa));
    return report;
}

} // namespace

ConsumoLayouts::ConsumoLayouts(QObject* owner, platform::db::Query* relatorio,
                               platform::db::Query* relatorioObjetoCusto,
                               platform::db::Query* empresa, platform::db::Query* comparado)
    : QObject(owner), m_pipeline1(makePipeline(this, relatorio, QStringLiteral("ppBDEPipeline1"),
                                               QStringLiteral("BDEPipeline1"), true)),
      m_pipeline2(makePipeline(this, relatorioObjetoCusto, QStringLiteral("ppBDEPipeline2"),
                               QStringLiteral("BDEPipeline2"), false)),
      // The company list stays open: the window's company choice shows it too.
      m_empresa(makePipeline(this, empresa, QStringLiteral("ppBDEEmp"), QStringLiteral("BDEEmp"),
                             false)) {
    setObjectName(QStringLiteral("ConsumoLayouts"));
    for (const LayoutSpec& spec : layout::layoutSpecs()) {
        Report* report =
            newLayout(this, spec, spec.pipeline == 1 ? m_pipeline1 : m_pipeline2, m_empresa);
        if (!spec.analytic) {
            report->setChart(grafico(spec.pipeline == 1));
            ChavesLinha::marca(*report);
        }
        m_layouts << report;
    }
    if (!comparado)
        return;
    m_comparacao = makePipeline(this, comparado, QStringLiteral("ppBDEPipelineComparacao"),
                                QStringLiteral("BDEPipelineComparacao"), true);
    // A comparison charts its period's values and its lines open their movements too.
    for (const LayoutSpec& spec : layout::comparisonSpecs()) {
        Report* report = newLayout(this, spec, m_comparacao, m_empresa);
        report->setChart(grafico(spec.pipeline == 1));
        informaPeriodos(*report, {}, {});
        ChavesLinha::marca(*report);
        m_comparativos << report;
    }
}

QString ConsumoLayouts::comparativo(const QString& resumo) {
    return resumo + QStringLiteral("_Comparativo");
}

// Where the money went: the first level of a summary layout (families, or cost objects) by
// value.
Report::ChartSpec ConsumoLayouts::grafico(bool familiaPrimeiro) {
    if (familiaPrimeiro)
        return {QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_FAMILIA"),
                QStringLiteral("VALOR"),          QStringLiteral("Consumo por Família"),
                QStringLiteral("Família"),        kQuantity};
    return {QStringLiteral("CODIGO_OBJETO_CUSTO"),
            QStringLiteral("DESC_OBJETO_CUSTO"),
            QStringLiteral("VALOR"),
            QStringLiteral("Consumo por Objeto de Custo"),
            QStringLiteral("Objeto de Custo"),
            kQuantity};
}

void ConsumoLayouts::informaPeriodos(Report& comparativo, const std::pair<QDate, QDate>& periodo,
                                     const std::pair<QDate, QDate>& comparado) {
    const auto nome = [](const std::pair<QDate, QDate>& datas, const QString& semDatas) {
        if (!datas.first.isValid())
            return semDatas;
        return datas.first.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
               datas.second.toString(QStringLiteral("dd/MM/yyyy"));
    };
    Report::ChartSpec grafico = comparativo.chart();
    grafico.series = {
        {QStringLiteral("VALOR"), nome(periodo, QStringLiteral("Período"))},
        {QStringLiteral("VALOR_COMP"), nome(comparado, QStringLiteral("Comparação"))}};
    comparativo.setChart(grafico);
}

// The flat table of every layout (the workbook's "Dados" sheet, the CSV file): each key of the
// consumption row in its own column, then the figures; a layout's query lacks some of them.
std::vector<Report::DataColumn> ConsumoLayouts::colunasDados() {
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_FAMILIA", "Código Família"},
        {"DESC_FAMILIA", "Família"},
        {"CODIGO_OBJETO_CUSTO", "Código Objeto de Custo"},
        {"DESC_OBJETO_CUSTO", "Objeto de Custo"},
        {"CODIGO_MATERIAL", "Código Material"},
        {"DESC_MATERIAL", "Material"},
        {"UND_MATERIAL", "Unidade"},
        {"DESC_TIPO", "Tipo de Movimento"},
        {"DOCUMENTO", "Documento"},
        {"USUARIO", "Usuário"},
        {"DATA_ENTRADA", "Data"},
        {"CODIGO_EMPENHO", "Código Empenho"},
        {"DESC_EMPENHO", "Empenho"},
        {"QUANTIDADE", "Quantidade"},
        {"VALOR", "Valor"},
        {"VALOR_UNITARIO_MEDIO", "Valor Unitário"},
        {"QUANTIDADE_COMP", "Quantidade (comparação)"},
        {"VALOR_COMP", "Valor (comparação)"},
        {"VARIACAO_VALOR", "Variação R$"},
        {"VARIACAO_PERCENTUAL", "Variação %"}};
    std::vector<Report::DataColumn> lista;
    for (const auto& [campo, legenda] : colunas)
        lista.push_back({QString::fromLatin1(campo), QString::fromUtf8(legenda)});
    return lista;
}

ConsumoLayouts::RunTimeComponents
ConsumoLayouts::runTimeComponents(const platform::report::Report& layout) {
    const auto* recorded =
        layout.findChild<layout::RecordedComponents*>(QString(), Qt::FindDirectChildrenOnly);
    if (!recorded)
        throw std::logic_error("not a layout of the report: " + layout.objectName().toStdString());
    return recorded->components();
}

Report* ConsumoLayouts::lancamentos(QObject* owner, bool familiaPrimeiro, Pipeline* pipeline,
                                    Pipeline* empresa) {
    return newLayout(owner, layout::lineListingSpec(familiaPrimeiro), pipeline, empresa);
}

// Without a note the header keeps the analytic layout's height.
void ConsumoLayouts::informaLinha(Report& lancamentos, const QString& linha, const QString& aviso) {
    lancamentos.findChild<Label*>(QStringLiteral("lblLinha"))->setCaption(linha);
    auto* nota = lancamentos.findChild<Label*>(QStringLiteral("lblAviso"));
    nota->setCaption(aviso);
    nota->setVisible(!aviso.isEmpty());
    const LayoutSpec& spec = layout::layoutSpec(lancamentos.objectName());
    Band* header = lancamentos.pageHeader();
    const double height = spec.headerHeight + (aviso.isEmpty() ? 0.0 : kNoteHeight);
    header->setHeight(height);
    header->findChild<Line*>(QStringLiteral("ppLineFimCabecalho"))->setTop(height - 0.2);
}

platform::report::Report* ConsumoLayouts::layout(const QString& name) const {
    for (Report* report : m_layouts + m_comparativos)
        if (report->objectName() == name)
            return report;
    return nullptr;
}
