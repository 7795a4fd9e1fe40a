// The report run of TF_RConsumoObjetoCusto: from "&Visualiza" or "&Imprime" to the report.

#include "ExecucaoConsumo.h"
#include "FiltroRelatorio.h"
#include "LancamentosConsumo.h"
#include "PeriodoComparado.h"
#include "SelecaoLayout.h"
#include "U_RConsumoObjetoCusto.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/report/PrintPaper.h"
#include "platform/report/Report.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SilentAbort.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

using platform::report::Report;
using platform::ui::MessageKind;

namespace {

QStringList marcados(std::initializer_list<const QCheckBox*> caixas) {
    QStringList nomes;
    for (const QCheckBox* caixa : caixas)
        if (caixa->isChecked())
            nomes << caixa->text().remove(QLatin1Char('&'));
    return nomes;
}

FiltroRelatorio::Codigo codigo(const TNumEdit* campo, const QLabel* descricao) {
    return {campo->Value(), campo->text(), descricao->text()};
}

} // namespace

void TF_RConsumoObjetoCusto::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form::B_VisualizaClick(Sender);
    exigeEmpresas();
    ExecucaoConsumo execucao(*this);
    // Whatever ends the run, it leaves no query open behind it.
    const auto fecha = qScopeGuard([this, &execucao] {
        lancamentos->esquece();
        execucao.fecha();
    });
    verificaPeriodo();
    verificaItens();
    const FiltroRelatorio filtro = filtroDaJanela();
    const ExecucaoConsumo::Preparado preparado = execucao.prepara(filtro);
    if (preparado.resumo) {
        LancamentosConsumo::Resumo resumo{preparado.resumo, preparado.layout,
                                          filtro.escolha().familiaPrimeiro, filtro.periodo()};
        if (filtro.comparacao() != Comparacao::Nenhuma)
            resumo.comparado = filtro.periodoComparado();
        lancamentos->exibe(resumo);
    }
    execucao.posicionaEmpresa(filtro.empresa);
    emite(*preparado.layout, Sender == B_Imprime);
}

FiltroRelatorio TF_RConsumoObjetoCusto::filtroDaJanela() const {
    FiltroRelatorio filtro;
    filtro.empresa = empresa();
    filtro.nomeEmpresa = lcb_Empresa->currentText().trimmed();
    filtro.inicio = cxDateEdit1->date();
    filtro.fim = cxDateEdit2->date();
    filtro.textoInicio = cxDateEdit1->text();
    filtro.textoFim = cxDateEdit2->text();
    filtro.familia = codigo(NumEdit3, Label8);
    filtro.grupo = codigo(NumEdit4, Label10);
    filtro.material = codigo(NumEdit1, Label4);
    filtro.almoxarifado = codigo(NumEdit2, Label6);
    filtro.objetos = Memo1->toPlainText();
    filtro.filhos = ckObjetosFilhos->isChecked();
    filtro.resumo = group_opcao->itemIndex();
    filtro.segundoNivel = cbFamilia->isChecked();
    filtro.materiais = cbMaterial->isChecked();
    filtro.detalhe = CbDetalhe->isChecked();
    filtro.valor = rgp_Valor->itemIndex();
    filtro.estoque = ckEstoque->isChecked();
    filtro.aplicacaoMateriais = ckMateriais->isChecked();
    filtro.aplicacaoServicos = ckServico->isChecked();
    filtro.itensMarcados = marcados({ckEstoque, ckMateriais, ckServico});
    filtro.exibirMarcados = marcados({cbFamilia, cbMaterial, CbDetalhe});
    filtro.comparar = cbComparar->currentIndex();
    filtro.comparacaoInicio = cxDateComparacao1->date();
    filtro.comparacaoFim = cxDateComparacao2->date();
    return filtro;
}

// The order is checked first: an empty or wrong date compares false and passes on to its
// validation.
void TF_RConsumoObjetoCusto::verificaPeriodo() {
    if (cxDateEdit2->Date() < cxDateEdit1->Date())
        platform::ui::refuse(MessageKind::Information,
                             QStringLiteral("Data Inicial não pode ser maior que Data Final!"),
                             this);
    if (!cxDateEdit1->validateEdit(true) || !cxDateEdit2->validateEdit(true))
        platform::ui::refuse(MessageKind::Information,
                             QStringLiteral("Período não informado corretamente!"), this);
}

// Without the company list (the server refused it as the window opened) no company can be
// chosen: the buttons that need one say so rather than run for none.
void TF_RConsumoObjetoCusto::exigeEmpresas() {
    if (!lcb_Empresa->keyValue().isNullOrEmpty())
        return;
    platform::ui::refuse(
        MessageKind::Warning,
        QStringLiteral("A lista de empresas não pôde ser lida quando a janela abriu, e sem "
                       "uma empresa não há o que consultar. Feche a janela e abra-a de novo; "
                       "se o erro voltar, fale com o suporte."),
        this);
}

void TF_RConsumoObjetoCusto::verificaItens() {
    if (!ckEstoque->isChecked() && !ckMateriais->isChecked() && !ckServico->isChecked())
        platform::ui::refuse(MessageKind::Information,
                             QStringLiteral("Selecione pelo menos um Item!"), this);
}

// To the printer (a PDF file when KORVA_PRINT_TO_FILE names one), or into a new preview that
// this window owns and releases once it is closed, also when it fails.
void TF_RConsumoObjetoCusto::emite(Report& layout, bool impressora) {
    // A host (the demo's --papel) may name the paper; otherwise the one chosen last time.
    if (const auto papel =
            platform::report::PrintPaper::byKey(qEnvironmentVariable("KORVA_PRINT_PAPER")))
        layout.setSheet(platform::report::PrintPaper::sheet(papel->size, QPageLayout::Portrait));
    if (impressora) {
        layout.setAllowPrintToFile(true);
        layout.setDeviceType(Report::DeviceType::Printer);
        layout.setPrintFileName(qEnvironmentVariable("KORVA_PRINT_TO_FILE"));
        layout.print(this);
        return;
    }
    layout.setDeviceType(Report::DeviceType::Screen);
    auto* preview = new TF_Preview(this);
    F_Preview = preview;
    const auto libera = qScopeGuard([preview] { preview->deleteLater(); });
    if (lancamentos->exibindo())
        lancamentos->ofereceLinhas(*preview);
    preview->Execute(layout);
}

void TF_RConsumoObjetoCusto::abreLancamentos(const QVariantMap& chaves) {
    lancamentos->abre(chaves);
}
