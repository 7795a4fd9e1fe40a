// The report run of TF_RConsumoObjetoCusto: from "&Visualiza" or "&Imprime" to the report.

#include "ConsumoLayouts.h"
#include "FiltroRelatorio.h"
#include "LegendaObjetosCusto.h"
#include "PeriodoComparado.h"
#include "SelecaoLayout.h"
#include "U_RConsumoObjetoCusto.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "korva/Version.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/PrintPaper.h"
#include "platform/report/Report.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/TypedText.h"
#include "routines/DatabaseRoutines.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <limits>

using platform::db::Query;
using platform::db::Variant;
using platform::report::Report;
using platform::ui::MessageKind;

namespace {

[[noreturn]] void recusa(MessageKind kind, const QString& mensagem, QWidget* janela) {
    platform::ui::showMessage(kind, mensagem, janela);
    throw platform::ui::SilentAbort();
}

// A staged code is a whole number; one beyond 32 bits stays exact as a double.
Variant inteiro(std::int64_t numero) {
    if (numero >= std::numeric_limits<int>::min() && numero <= std::numeric_limits<int>::max())
        return Variant(static_cast<int>(numero));
    return Variant(static_cast<double>(numero));
}

QString versaoModulo() {
    return QStringLiteral(KORVA_VERSION);
}

double dia(const QDate& data) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(data));
}

double marcado(bool caixa) {
    return caixa ? 1 : 0;
}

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
    // Whatever ends the run, it leaves no query open behind it.
    const auto fecha = qScopeGuard([this] {
        resumoExibido.reset();
        fechaConsultas();
    });
    carregaTextos();
    verificaPeriodo();
    verificaItens();
    const FiltroRelatorio filtro = filtroDaJanela();
    const ObjetosCusto objetos = preparaObjetosCusto(filtro);
    legendasFiltros(filtro);
    const SelecaoLayout escolha = filtro.escolha();
    const bool comparando = filtro.comparacao() != Comparacao::Nenhuma || filtro.mensal();
    Report& layout = filtro.mensal() ? preparaMensal(filtro, escolha, objetos)
                     : comparando    ? preparaComparacao(filtro, escolha, objetos)
                                     : preparaConsulta(filtro, escolha, objetos);
    informaDocumento(layout, filtro, objetos);
    // A line of the month view opens its movements of the whole period, as its Total; a line of
    // a comparison those of either period.
    Query* resumo = filtro.mensal()           ? Q_RelatorioMensal
                    : comparando              ? Q_RelatorioComparado
                    : escolha.familiaPrimeiro ? Q_Relatorio
                                              : Q_RelatorioObjetoCusto;
    if (!escolha.detalhe) {
        resumoExibido = ResumoExibido{resumo, &layout, escolha.familiaPrimeiro, filtro.periodo()};
        if (comparando && !filtro.mensal())
            resumoExibido->comparado = filtro.periodoComparado();
    }
    emite(layout, filtro, Sender == B_Imprime);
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

// Both running queries get the summary or the detailed text on every run.
void TF_RConsumoObjetoCusto::carregaTextos() {
    if (CbDetalhe->isChecked()) {
        Q_Relatorio->setSql(Q_RelatorioDetalhe->sql());
        Q_RelatorioObjetoCusto->setSql(Q_RelatorioObjetoCustoDetalhe->sql());
    } else {
        Q_Relatorio->setSql(TextoResumoFamilia);
        Q_RelatorioObjetoCusto->setSql(TextoResumoObjetoCusto);
    }
}

// The order is checked first: an empty or wrong date compares false and passes on to its
// validation.
void TF_RConsumoObjetoCusto::verificaPeriodo() {
    if (cxDateEdit2->Date() < cxDateEdit1->Date())
        recusa(MessageKind::Information,
               QStringLiteral("Data Inicial não pode ser maior que Data Final!"), this);
    if (!cxDateEdit1->validateEdit(true) || !cxDateEdit2->validateEdit(true))
        recusa(MessageKind::Information, QStringLiteral("Período não informado corretamente!"),
               this);
}

// Without the company list (the server refused it as the window opened) no company can be
// chosen: the buttons that need one say so rather than run for none.
void TF_RConsumoObjetoCusto::exigeEmpresas() {
    if (!lcb_Empresa->keyValue().isNullOrEmpty())
        return;
    recusa(MessageKind::Warning,
           QStringLiteral("A lista de empresas não pôde ser lida quando a janela abriu, e sem "
                          "uma empresa não há o que consultar. Feche a janela e abra-a de novo; "
                          "se o erro voltar, fale com o suporte."),
           this);
}

void TF_RConsumoObjetoCusto::verificaItens() {
    if (!ckEstoque->isChecked() && !ckMateriais->isChecked() && !ckServico->isChecked())
        recusa(MessageKind::Information, QStringLiteral("Selecione pelo menos um Item!"), this);
}

// Stages every listed cost object the user may use under key 1 of the IN-list table. A line
// reaches the server only as a bound value.
TF_RConsumoObjetoCusto::ObjetosCusto
TF_RConsumoObjetoCusto::preparaObjetosCusto(const FiltroRelatorio& filtro) {
    ObjetosCusto objetos;
    LimpaClausulaIn(1);
    const QString& texto = filtro.objetos;
    if (texto.isEmpty())
        return objetos;
    objetos.todos = false;
    for (const QString& linha : texto.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        if (platform::ui::trimBlanks(linha).isEmpty())
            continue;
        Q_ValidaObjetoCusto->close();
        Q_ValidaObjetoCusto->paramByName(QStringLiteral("codigo_objeto_custo")).setAsString(linha);
        Q_ValidaObjetoCusto->open();
        if (Q_ValidaObjetoCusto->eof()) {
            platform::ui::showMessage(
                MessageKind::Error,
                QStringLiteral("Objeto Custo (%1) não cadastrado ou não permitido para o usuário!")
                    .arg(linha),
                this);
            Memo1->setFocus(Qt::OtherFocusReason);
            throw platform::ui::SilentAbort();
        }
        const std::int64_t numero =
            Q_ValidaObjetoCusto->fieldByName(QStringLiteral("codigo_objeto_custo")).asInteger();
        GravaClausulaIn(1, inteiro(numero));
        objetos.codigos << QString::number(numero);
        objetos.descricao =
            Q_ValidaObjetoCusto->fieldByName(QStringLiteral("descricao")).asString();
    }
    return objetos;
}

// Valuation, family, group, material and item kinds in the headers of all ten layouts.
void TF_RConsumoObjetoCusto::legendasFiltros(const FiltroRelatorio& filtro) {
    for (const Report* layout : layouts->layouts() + layouts->comparativos()) {
        const ConsumoLayouts::RunTimeComponents c = ConsumoLayouts::runTimeComponents(*layout);
        c.valorUnitario->setCaption(filtro.legendaValor());
        c.familia->setCaption(FiltroRelatorio::legenda(filtro.familia));
        c.grupo->setCaption(FiltroRelatorio::legenda(filtro.grupo));
        c.material->setCaption(FiltroRelatorio::legenda(filtro.material));
        c.materiais->setCaption(filtro.legendaItens());
    }
}

// Binds the running query of the summary kind, fills the chosen layout's cost objects and opens
// the query; its before-open event binds the rest.
Report& TF_RConsumoObjetoCusto::preparaConsulta(const FiltroRelatorio& filtro,
                                                const SelecaoLayout& escolha,
                                                const ObjetosCusto& objetos) {
    Query* consulta = escolha.familiaPrimeiro ? Q_Relatorio : Q_RelatorioObjetoCusto;
    (escolha.familiaPrimeiro ? layouts->ppBDEPipeline1() : layouts->ppBDEPipeline2())
        ->setOpenDataSet(true);
    consulta->close();
    vinculaParametros(*consulta, filtro, escolha, objetos);
    Report& layout = *layouts->layout(QString::fromLatin1(escolha.layout));
    legendaObjetos(layout, filtro, objetos);
    abreConsulta(*consulta);
    return layout;
}

void TF_RConsumoObjetoCusto::vinculaParametros(Query& consulta, const FiltroRelatorio& filtro,
                                               const SelecaoLayout& escolha,
                                               const ObjetosCusto& objetos) {
    const auto parametro = [&consulta](const char* nome) -> platform::db::Param& {
        return consulta.paramByName(QString::fromLatin1(nome));
    };
    parametro("CODIGO_EMPRESA").setAsFloat(filtro.empresa);
    parametro("DATA_INICIAL").setAsDateTime(dia(filtro.inicio));
    parametro("DATA_FINAL").setAsDateTime(dia(filtro.fim));
    parametro("CODIGO_MATERIAL").setAsFloat(filtro.material.valor);
    parametro("ADSERVICO").setAsFloat(marcado(filtro.aplicacaoServicos));
    parametro("ADMATERIAL").setAsFloat(marcado(filtro.aplicacaoMateriais));
    parametro("ESTOQUE").setAsFloat(marcado(filtro.estoque));
    parametro("incluir_filhos")
        .setAsString(filtro.filhos ? QStringLiteral("S") : QStringLiteral("N"));
    parametro(escolha.familiaPrimeiro ? "exibe_objeto" : "exibe_familia")
        .setAsFloat(escolha.exibeSegundo);
    parametro("exibe_material").setAsFloat(escolha.exibeMaterial);
    parametro("tipo").setAsFloat(escolha.tipo);
    parametro("TODOS_OBJ_CUSTO").setAsFloat(objetos.todos ? 1 : 0);
    parametro("VALOR").setAsInteger(filtro.valor);
}

void TF_RConsumoObjetoCusto::legendaObjetos(Report& layout, const FiltroRelatorio& filtro,
                                            const ObjetosCusto& objetos) {
    platform::report::Label* legenda = ConsumoLayouts::runTimeComponents(layout).objetosCusto;
    if (filtro.objetos.isEmpty())
        legenda->setCaption(QStringLiteral("(0) - <Todos>"));
    else if (objetos.codigos.size() == 1)
        legenda->setCaption(objetos.codigos.front() + QStringLiteral(" - ") + objetos.descricao);
    else
        legenda->setCaption(legendaObjetosCusto(objetos.codigos, *legenda));
}

// A blank sheet would read as a report that failed; the user learns why nothing prints.
void TF_RConsumoObjetoCusto::abreConsulta(Query& consulta) {
    consulta.open();
    if (consulta.eof())
        recusa(MessageKind::Information,
               QStringLiteral("Nenhum consumo encontrado para os filtros informados."), this);
}

// The company line of every header reads the company list at its current row: the list stays
// open between runs and is put back on the chosen company should anything have moved or closed
// it. That is no change of company, so the warehouse keeps its value.
void TF_RConsumoObjetoCusto::posicionaEmpresa(double codigoEmpresa) {
    const QScopedValueRollback semEvento(ds_Empresa->onDataChange);
    ds_Empresa->onDataChange = nullptr;
    if (!q_Empresa->active())
        q_Empresa->open();
    const int coluna = q_Empresa->fieldIndex(QStringLiteral("CODIGO_EMPRESA"));
    if (!q_Empresa->eof() &&
        q_Empresa->value(q_Empresa->recNo(), coluna).toDouble() == codigoEmpresa)
        return;
    q_Empresa->fetchAll();
    for (int linha = 0; linha < q_Empresa->fetchedCount(); ++linha) {
        if (q_Empresa->value(linha, coluna).toDouble() == codigoEmpresa) {
            q_Empresa->moveTo(linha);
            return;
        }
    }
}

// To the printer (a PDF file when KORVA_PRINT_TO_FILE names one), or into a new preview that
// this window owns and releases once it is closed, also when it fails.
void TF_RConsumoObjetoCusto::emite(Report& layout, const FiltroRelatorio& filtro, bool impressora) {
    posicionaEmpresa(filtro.empresa);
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
    if (resumoExibido)
        ofereceLinhas(*preview);
    preview->Execute(layout);
}

// What a file of the report says of itself: its title, the filters as asked (the whole list of
// cost objects, which the header may cut) and the module; the author is set before printing.
void TF_RConsumoObjetoCusto::informaDocumento(Report& layout, const FiltroRelatorio& filtro,
                                              const ObjetosCusto& objetos) {
    platform::report::DocumentInfo info;
    info.title = QStringLiteral("Consumo por Objeto de Custo");
    info.creator = QStringLiteral("Korva Consumo por Objeto de Custo %1").arg(versaoModulo());
    info.parameters = filtro.parametros(objetos.todos, objetos.codigos);
    QStringList assunto;
    for (const auto& [nome, valor] : info.parameters)
        assunto << nome + QStringLiteral(": ") + valor;
    info.subject = assunto.join(QStringLiteral("; "));
    layout.setDocumentInfo(info);
}

void TF_RConsumoObjetoCusto::fechaConsultas() {
    Q_RelatorioComparado->close();
    Q_RelatorioMensal->close();
    Q_Relatorio->close();
    Q_RelatorioObjetoCusto->close();
    Q_ValidaObjetoCusto->close();
}
