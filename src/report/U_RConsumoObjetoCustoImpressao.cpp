// The layouts of TF_RConsumoObjetoCusto and the events that complete a run: the before-open
// events of the consumption queries and the before-print events of the layouts.

#include "ConsumoLayouts.h"
#include "LancamentosConsumo.h"
#include "U_RConsumoObjetoCusto.h"
#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "routines/DatabaseRoutines.h"

#include <QLabel>

using platform::db::Query;
using platform::report::Band;
using platform::report::Report;

namespace {

// The logo is tried once per layout while the window lives; a failure means no logo.
void carregaLogotipo(platform::report::Image* logo) {
    if (!logo || !logo->isVisible() || logo->tag() != 0)
        return;
    logo->setTag(1);
    try {
        const std::unique_ptr<QImage> imagem = LogotipoEmpresa();
        logo->setPicture(imagem ? *imagem : QImage());
    } catch (...) {
        logo->setPicture(QImage());
    }
}

} // namespace

void TF_RConsumoObjetoCusto::criaLayouts() {
    layouts = new ConsumoLayouts(this, Q_Relatorio, Q_RelatorioObjetoCusto, q_Empresa,
                                 Q_RelatorioComparado);
    const auto layout = [this](const char* nome) {
        return layouts->layout(QString::fromLatin1(nome));
    };
    ppReport_FOM = layout("ppReport_FOM");
    ppReport_FO = layout("ppReport_FO");
    ppReport_FM = layout("ppReport_FM");
    ppReport_F = layout("ppReport_F");
    ppReport_FAnalitico = layout("ppReport_FAnalitico");
    ppReport_OFM = layout("ppReport_OFM");
    ppReport_OF = layout("ppReport_OF");
    ppReport_OM = layout("ppReport_OM");
    ppReport_O = layout("ppReport_O");
    ppReport_OAnalitico = layout("ppReport_OAnalitico");

    const std::pair<Report*, void (TF_RConsumoObjetoCusto::*)(QObject*)> eventos[] = {
        {ppReport_FOM, &TF_RConsumoObjetoCusto::ppReport_FOMBeforePrint},
        {ppReport_FO, &TF_RConsumoObjetoCusto::ppReport_FOBeforePrint},
        {ppReport_FM, &TF_RConsumoObjetoCusto::ppReport_FMBeforePrint},
        {ppReport_F, &TF_RConsumoObjetoCusto::ppReport_FBeforePrint},
        {ppReport_FAnalitico, &TF_RConsumoObjetoCusto::ppReport_FAnaliticoBeforePrint},
        {ppReport_OFM, &TF_RConsumoObjetoCusto::ppReport_OFMBeforePrint},
        {ppReport_OF, &TF_RConsumoObjetoCusto::ppReport_OFBeforePrint},
        {ppReport_OM, &TF_RConsumoObjetoCusto::ppReport_OMBeforePrint},
        {ppReport_O, &TF_RConsumoObjetoCusto::ppReport_OBeforePrint},
        {ppReport_OAnalitico, &TF_RConsumoObjetoCusto::ppReport_OAnaliticoBeforePrint}};
    for (auto [report, evento] : eventos)
        report->beforePrint = [this, evento](Report& sender) { (this->*evento)(&sender); };
    // A comparison's header reads as its summary's.
    for (Report* report : layouts->comparativos())
        report->beforePrint = [this](Report& sender) {
            preparaImpressao(sender,
                             sender.objectName() == QLatin1String("ppReport_OF_Comparativo"));
        };
    Q_RelatorioComparado->beforeOpen = [this](Query& q) { vinculaFiltrosAbertura(q); };
    const auto cabecalho = [this](const char* nome) {
        return layouts->findChild<Band*>(QString::fromLatin1(nome));
    };
    cabecalho("ppGroupHeaderBand11")->beforePrint = [this](Band& sender) {
        ppGroupHeaderBand11BeforePrint(&sender);
    };
    cabecalho("ppGroupHeaderBand14")->beforePrint = [this](Band& sender) {
        ppGroupHeaderBand14BeforePrint(&sender);
    };

    lancamentos = std::make_unique<LancamentosConsumo>(*this);
    criaMensal();

    Q_Relatorio->beforeOpen = [this](Query& q) { Q_RelatorioBeforeOpen(&q); };
    Q_RelatorioObjetoCusto->beforeOpen = [this](Query& q) { Q_RelatorioObjetoCustoBeforeOpen(&q); };
    Q_RelatorioDetalhe->beforeOpen = [this](Query& q) { Q_RelatorioDetalheBeforeOpen(&q); };
    Q_RelatorioObjetoCustoDetalhe->beforeOpen = [this](Query& q) {
        Q_RelatorioObjetoCustoDetalheBeforeOpen(&q);
    };
}

// Before open

void TF_RConsumoObjetoCusto::vinculaFiltrosAbertura(Query& consulta) {
    consulta.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(NumEdit2->Value());
    consulta.paramByName(QStringLiteral("codigo_familia")).setAsFloat(NumEdit3->Value());
    consulta.paramByName(QStringLiteral("codigo_grupo")).setAsFloat(NumEdit4->Value());
}

void TF_RConsumoObjetoCusto::Q_RelatorioBeforeOpen(Query* DataSet) {
    vinculaFiltrosAbertura(*DataSet);
}

void TF_RConsumoObjetoCusto::Q_RelatorioObjetoCustoBeforeOpen(Query* DataSet) {
    vinculaFiltrosAbertura(*DataSet);
}

void TF_RConsumoObjetoCusto::Q_RelatorioDetalheBeforeOpen(Query* DataSet) {
    vinculaFiltrosAbertura(*DataSet);
}

void TF_RConsumoObjetoCusto::Q_RelatorioObjetoCustoDetalheBeforeOpen(Query* DataSet) {
    vinculaFiltrosAbertura(*DataSet);
}

// Before print

void TF_RConsumoObjetoCusto::preparaImpressao(Report& layout, bool almoxarifadoSemHifen) {
    const ConsumoLayouts::RunTimeComponents c = ConsumoLayouts::runTimeComponents(layout);
    carregaLogotipo(c.logo);
    const QString separador = almoxarifadoSemHifen ? QStringLiteral(") ") : QStringLiteral(") -");
    c.almoxarifado->setCaption(QStringLiteral("(") + NumEdit2->text() + separador + Label6->text());
    const QString usuario = UsuarioBanco();
    c.usuario->setCaption(QStringLiteral("Usuário: ") + usuario);
    platform::report::DocumentInfo info = layout.documentInfo();
    info.author = usuario;
    layout.setDocumentInfo(info);
}

void TF_RConsumoObjetoCusto::ppReport_FOMBeforePrint(QObject*) {
    preparaImpressao(*ppReport_FOM, false);
}

void TF_RConsumoObjetoCusto::ppReport_OBeforePrint(QObject*) {
    preparaImpressao(*ppReport_O, false);
}

// The only layout whose warehouse line has no hyphen.
void TF_RConsumoObjetoCusto::ppReport_OFBeforePrint(QObject*) {
    preparaImpressao(*ppReport_OF, true);
}

void TF_RConsumoObjetoCusto::ppReport_OMBeforePrint(QObject*) {
    preparaImpressao(*ppReport_OM, false);
}

void TF_RConsumoObjetoCusto::ppReport_OFMBeforePrint(QObject*) {
    preparaImpressao(*ppReport_OFM, false);
}

void TF_RConsumoObjetoCusto::ppReport_FBeforePrint(QObject*) {
    preparaImpressao(*ppReport_F, false);
}

void TF_RConsumoObjetoCusto::ppReport_FOBeforePrint(QObject*) {
    preparaImpressao(*ppReport_FO, false);
}

void TF_RConsumoObjetoCusto::ppReport_FMBeforePrint(QObject*) {
    preparaImpressao(*ppReport_FM, false);
}

void TF_RConsumoObjetoCusto::ppReport_FAnaliticoBeforePrint(QObject*) {
    preparaImpressao(*ppReport_FAnalitico, false);
}

void TF_RConsumoObjetoCusto::ppReport_OAnaliticoBeforePrint(QObject*) {
    preparaImpressao(*ppReport_OAnalitico, false);
}

void TF_RConsumoObjetoCusto::legendaConta(Band& cabecalho, const char* rotulo) {
    auto* legenda = cabecalho.findChild<platform::report::Label*>(QString::fromLatin1(rotulo));
    legenda->setCaption(plano_conta_unificado ? QStringLiteral("Conta Contábil")
                                              : QStringLiteral("Código Empenho"));
}

void TF_RConsumoObjetoCusto::ppGroupHeaderBand11BeforePrint(QObject* Sender) {
    legendaConta(*static_cast<Band*>(Sender), "ppLabel156");
}

void TF_RConsumoObjetoCusto::ppGroupHeaderBand14BeforePrint(QObject* Sender) {
    legendaConta(*static_cast<Band*>(Sender), "ppLabel157");
}
