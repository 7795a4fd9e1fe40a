#include "LancamentosConsumo.h"

#include "ChavesLinha.h"
#include "ConsumoLayouts.h"
#include "U_RConsumoObjetoCusto.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportLinks.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "report/sql/ConsumoSql.h"

#include <QGuiApplication>
#include <QScopeGuard>

using platform::db::Query;
using platform::report::Band;
using platform::report::Report;

namespace {

double codigo(const QVariantMap& chaves, const char* chave) {
    return chaves.value(QString::fromLatin1(chave)).toDouble();
}

bool ligado(Query& consulta, const char* parametro) {
    const platform::db::Param* valor = consulta.findParam(QString::fromLatin1(parametro));
    return valor && valor->value().toDouble() == 1;
}

} // namespace

LancamentosConsumo::LancamentosConsumo(TF_RConsumoObjetoCusto& daJanela) : janela(daJanela) {
    Q_Lancamentos = new Query(&janela);
    Q_Lancamentos->setObjectName(QStringLiteral("Q_Lancamentos"));
    auto* ppBDEPipelineLancamentos = new platform::report::Pipeline(&janela, Q_Lancamentos);
    ppBDEPipelineLancamentos->setObjectName(QStringLiteral("ppBDEPipelineLancamentos"));
    ppBDEPipelineLancamentos->setUserName(QStringLiteral("BDEPipelineLancamentos"));
    ppBDEPipelineLancamentos->setCloseDataSet(true);
    ppReport_FLancamentos = ConsumoLayouts::lancamentos(&janela, true, ppBDEPipelineLancamentos,
                                                        janela.layouts->ppBDEEmp());
    ppReport_OLancamentos = ConsumoLayouts::lancamentos(&janela, false, ppBDEPipelineLancamentos,
                                                        janela.layouts->ppBDEEmp());
    for (Report* lista : {ppReport_FLancamentos, ppReport_OLancamentos})
        lista->beforePrint = [dona = &janela](Report& sender) {
            dona->preparaImpressao(sender, false);
        };
    const std::pair<Report*, const char*> contas[] = {{ppReport_FLancamentos, "ppLabel156"},
                                                      {ppReport_OLancamentos, "ppLabel157"}};
    for (auto [lista, rotulo] : contas) {
        for (Band* faixa : lista->findChildren<Band*>()) {
            if (faixa->findChild<platform::report::Label*>(QString::fromLatin1(rotulo)))
                faixa->beforePrint = [dona = &janela, rotulo](Band& sender) {
                    dona->legendaConta(sender, rotulo);
                };
        }
    }
}

// Double click or Enter on a line of the summary opens its movements.
void LancamentosConsumo::ofereceLinhas(TF_Preview& preview) {
    preview.ppViewer1->links().setHint(
        resumoExibido && resumoExibido->comparado
            ? QStringLiteral("Duplo clique: lançamentos do período; com Shift: do período de "
                             "comparação")
            : QStringLiteral("Duplo clique: ver os lançamentos"));
    platform::ui::connectGuarded(
        &preview, &TF_Preview::linhaEscolhida, &janela,
        [dona = &janela](const QVariantMap& chaves) { dona->abreLancamentos(chaves); });
    // A bar of the chart is a group of the first level: a double click on it opens it too.
    platform::ui::connectGuarded(
        preview.Grafico, &platform::report::ReportChart::barDoubleClicked, &janela,
        [this, &preview](const QString& codigo, const QString& nome) {
            if (!resumoExibido)
                return;
            const QVariantMap chaves =
                ChavesLinha::primeiroNivel(resumoExibido->familiaPrimeiro, codigo, nome);
            if (!chaves.isEmpty())
                preview.escolheLinha(chaves);
        });
}

void LancamentosConsumo::abre(const QVariantMap& chaves) {
    if (!resumoExibido)
        return;
    const Resumo resumo = *resumoExibido;
    Report& lista = resumo.familiaPrimeiro ? *ppReport_FLancamentos : *ppReport_OLancamentos;
    const auto fecha = qScopeGuard([this] { Q_Lancamentos->close(); });
    // Shift, as the line is chosen, asks for the comparison period's movements.
    const bool doComparado =
        resumo.comparado && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    const std::pair<QDate, QDate> periodo = doComparado ? *resumo.comparado : resumo.periodo;
    consulta(resumo, chaves, periodo);
    QString descricao = ChavesLinha::descreve(chaves, resumo.familiaPrimeiro);
    if (!descricao.isEmpty())
        descricao += QStringLiteral(", ");
    descricao += periodo.first.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                 periodo.second.toString(QStringLiteral("dd/MM/yyyy"));
    legendas(lista, resumo, chaves, descricao);
    ConsumoLayouts::informaLinha(lista, descricao, aviso(resumo));
    lista.setDeviceType(Report::DeviceType::Screen);
    auto* preview = new TF_Preview(&janela);
    preview->setWindowTitle(QStringLiteral("Lançamentos - ") + descricao);
    const auto libera = qScopeGuard([preview] { preview->deleteLater(); });
    preview->Execute(lista);
}

// The summary's own parameters, the detailed columns shown, and the line's keys: its family and
// material through the filters they narrow, its cost object through a key of its own.
void LancamentosConsumo::consulta(const Resumo& resumo, const QVariantMap& chaves,
                                  const std::pair<QDate, QDate>& periodo) {
    Q_Lancamentos->close();
    Q_Lancamentos->setSql(ConsumoSql::lancamentos(!resumo.familiaPrimeiro));
    for (platform::db::Param& parametro : Q_Lancamentos->params())
        if (const platform::db::Param* doResumo = resumo.consulta->findParam(parametro.name());
            doResumo && doResumo->bound())
            parametro.setValue(doResumo->value());
    const auto parametro = [this](const char* nome) -> platform::db::Param& {
        return Q_Lancamentos->paramByName(QString::fromLatin1(nome));
    };
    const auto dia = [](const QDate& dataDoDia) {
        return static_cast<double>(QDate(1899, 12, 30).daysTo(dataDoDia));
    };
    parametro("DATA_INICIAL").setAsDateTime(dia(periodo.first));
    parametro("DATA_FINAL").setAsDateTime(dia(periodo.second));
    parametro("tipo").setAsFloat(1);
    parametro(resumo.familiaPrimeiro ? "exibe_objeto" : "exibe_familia").setAsFloat(1);
    parametro("exibe_material").setAsFloat(1);
    if (chaves.contains(QString::fromLatin1(ChavesLinha::familia)))
        parametro("codigo_familia").setAsFloat(codigo(chaves, ChavesLinha::familia));
    if (chaves.contains(QString::fromLatin1(ChavesLinha::material)))
        parametro("codigo_material").setAsFloat(codigo(chaves, ChavesLinha::material));
    parametro("codigo_objeto_linha").setAsFloat(codigo(chaves, ChavesLinha::objetoCusto));
    Q_Lancamentos->open();
    if (Q_Lancamentos->eof()) {
        platform::ui::showMessage(platform::ui::MessageKind::Information,
                                  QStringLiteral("Nenhum lançamento encontrado para esta linha."),
                                  &janela);
        throw platform::ui::SilentAbort();
    }
}

// The summary's captions, but for the keys of the line, which narrow them.
void LancamentosConsumo::legendas(Report& lista, const Resumo& resumo, const QVariantMap& chaves,
                                  const QString& descricao) {
    const ConsumoLayouts::RunTimeComponents de = ConsumoLayouts::runTimeComponents(*resumo.layout);
    const ConsumoLayouts::RunTimeComponents para = ConsumoLayouts::runTimeComponents(lista);
    const auto daLinha = [](const QString& legenda, const platform::report::Label* doResumo) {
        return legenda.isEmpty() ? doResumo->caption() : legenda;
    };
    para.valorUnitario->setCaption(de.valorUnitario->caption());
    para.grupo->setCaption(de.grupo->caption());
    para.materiais->setCaption(de.materiais->caption());
    para.familia->setCaption(daLinha(
        ChavesLinha::legenda(chaves, ChavesLinha::familia, ChavesLinha::nomeFamilia), de.familia));
    para.material->setCaption(
        daLinha(ChavesLinha::legenda(chaves, ChavesLinha::material, ChavesLinha::nomeMaterial),
                de.material));
    // One cost object reads as the run shows a single one: its code and description.
    QString objeto;
    if (chaves.contains(QString::fromLatin1(ChavesLinha::objetoCusto)))
        objeto = QString::number(
                     chaves.value(QString::fromLatin1(ChavesLinha::objetoCusto)).toLongLong()) +
                 QStringLiteral(" - ") +
                 chaves.value(QString::fromLatin1(ChavesLinha::nomeObjetoCusto)).toString();
    para.objetosCusto->setCaption(daLinha(objeto, de.objetosCusto));

    platform::report::DocumentInfo info = resumo.layout->documentInfo();
    info.title = QStringLiteral("Consumo por Objeto de Custo - Lançamentos");
    info.parameters.insert(info.parameters.begin(), {QStringLiteral("Linha"), descricao});
    info.subject = QStringLiteral("Linha: ") + descricao + QStringLiteral("; ") + info.subject;
    lista.setDocumentInfo(info);
}

// The summary and the analytic report select and value direct applications each their own way;
// the listing takes the summary's, so that it adds up to the line, and says where it differs.
QString LancamentosConsumo::aviso(const Resumo& resumo) const {
    if (!ligado(*resumo.consulta, "ADMATERIAL") && !ligado(*resumo.consulta, "ADSERVICO"))
        return {};
    if (resumo.familiaPrimeiro)
        return QStringLiteral("Aplicações diretas como no resumo (serviços pelo almoxarifado do "
                              "material; materiais de todo tipo exceto serviço): o relatório "
                              "analítico pode diferir nelas.");
    return QStringLiteral("Aplicações diretas como no resumo (última compra na empresa e no "
                          "almoxarifado da nota; materiais de todo tipo exceto serviço): o "
                          "relatório analítico pode diferir nelas.");
}
