#include "ExecucaoConsumo.h"

#include "ConsumoLayouts.h"
#include "FiltroRelatorio.h"
#include "LegendaObjetosCusto.h"
#include "U_RConsumoObjetoCusto.h"
#include "korva/Version.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/TypedText.h"
#include "routines/DatabaseRoutines.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <limits>

using platform::db::Query;
using platform::db::Variant;
using platform::report::Report;
using platform::ui::MessageKind;

namespace {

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

} // namespace

// A line of the month view opens its movements of the whole period, as its Total; a line of a
// comparison those of either period; the analytic listing opens none.
ExecucaoConsumo::Preparado ExecucaoConsumo::prepara(const FiltroRelatorio& filtro) {
    carregaTextos(filtro);
    const ObjetosCusto objetos = preparaObjetosCusto(filtro);
    legendasFiltros(filtro);
    const SelecaoLayout escolha = filtro.escolha();
    const bool comparando = filtro.comparacao() != Comparacao::Nenhuma;
    Report& layout = filtro.mensal() ? preparaMensal(filtro, escolha, objetos)
                     : comparando    ? preparaComparacao(filtro, escolha, objetos)
                                     : preparaConsulta(filtro, escolha, objetos);
    informaDocumento(layout, filtro, objetos);
    Query* resumo = escolha.detalhe           ? nullptr
                    : filtro.mensal()         ? janela.Q_RelatorioMensal
                    : comparando              ? janela.Q_RelatorioComparado
                    : escolha.familiaPrimeiro ? janela.Q_Relatorio
                                              : janela.Q_RelatorioObjetoCusto;
    return {&layout, resumo};
}

// Both running queries get the summary or the detailed text on every run.
void ExecucaoConsumo::carregaTextos(const FiltroRelatorio& filtro) {
    if (filtro.detalhe) {
        janela.Q_Relatorio->setSql(janela.Q_RelatorioDetalhe->sql());
        janela.Q_RelatorioObjetoCusto->setSql(janela.Q_RelatorioObjetoCustoDetalhe->sql());
    } else {
        janela.Q_Relatorio->setSql(TextoResumoFamilia);
        janela.Q_RelatorioObjetoCusto->setSql(TextoResumoObjetoCusto);
    }
}

// Stages every listed cost object the user may use under key 1 of the IN-list table. A line
// reaches the server only as a bound value.
ExecucaoConsumo::ObjetosCusto ExecucaoConsumo::preparaObjetosCusto(const FiltroRelatorio& filtro) {
    ObjetosCusto objetos;
    LimpaClausulaIn(1);
    const QString& texto = filtro.objetos;
    if (texto.isEmpty())
        return objetos;
    objetos.todos = false;
    for (const QString& linha : texto.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        if (platform::ui::trimBlanks(linha).isEmpty())
            continue;
        janela.Q_ValidaObjetoCusto->close();
        janela.Q_ValidaObjetoCusto->paramByName(QStringLiteral("codigo_objeto_custo"))
            .setAsString(linha);
        janela.Q_ValidaObjetoCusto->open();
        if (janela.Q_ValidaObjetoCusto->eof()) {
            platform::ui::showMessage(
                MessageKind::Error,
                QStringLiteral("Objeto Custo (%1) não cadastrado ou não permitido para o usuário!")
                    .arg(linha),
                &janela);
            janela.Memo1->setFocus(Qt::OtherFocusReason);
            throw platform::ui::SilentAbort();
        }
        const std::int64_t numero =
            janela.Q_ValidaObjetoCusto->fieldByName(QStringLiteral("codigo_objeto_custo"))
                .asInteger();
        GravaClausulaIn(1, inteiro(numero));
        objetos.codigos << QString::number(numero);
        objetos.descricao =
            janela.Q_ValidaObjetoCusto->fieldByName(QStringLiteral("descricao")).asString();
    }
    return objetos;
}

// Valuation, family, group, material and item kinds in the headers of all ten layouts.
void ExecucaoConsumo::legendasFiltros(const FiltroRelatorio& filtro) {
    for (const Report* layout : janela.layouts->layouts() + janela.layouts->comparativos()) {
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
Report& ExecucaoConsumo::preparaConsulta(const FiltroRelatorio& filtro,
                                         const SelecaoLayout& escolha,
                                         const ObjetosCusto& objetos) {
    Query* consulta = escolha.familiaPrimeiro ? janela.Q_Relatorio : janela.Q_RelatorioObjetoCusto;
    (escolha.familiaPrimeiro ? janela.layouts->ppBDEPipeline1() : janela.layouts->ppBDEPipeline2())
        ->setOpenDataSet(true);
    consulta->close();
    vinculaParametros(*consulta, filtro, escolha, objetos);
    Report& layout = *janela.layouts->layout(QString::fromLatin1(escolha.layout));
    legendaObjetos(layout, filtro, objetos);
    abreConsulta(*consulta);
    return layout;
}

void ExecucaoConsumo::vinculaParametros(Query& consulta, const FiltroRelatorio& filtro,
                                        const SelecaoLayout& escolha, const ObjetosCusto& objetos) {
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

void ExecucaoConsumo::legendaObjetos(Report& layout, const FiltroRelatorio& filtro,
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
void ExecucaoConsumo::abreConsulta(Query& consulta) {
    consulta.open();
    if (consulta.eof())
        platform::ui::refuse(
            MessageKind::Information,
            QStringLiteral("Nenhum consumo encontrado para os filtros informados."), &janela);
}

// The company line of every header reads the company list at its current row: the list stays
// open between runs and is put back on the chosen company should anything have moved or closed
// it. That is no change of company, so the warehouse keeps its value.
void ExecucaoConsumo::posicionaEmpresa(double codigoEmpresa) {
    const QScopedValueRollback semEvento(janela.ds_Empresa->onDataChange);
    janela.ds_Empresa->onDataChange = nullptr;
    if (!janela.q_Empresa->active())
        janela.q_Empresa->open();
    const int coluna = janela.q_Empresa->fieldIndex(QStringLiteral("CODIGO_EMPRESA"));
    if (!janela.q_Empresa->eof() &&
        janela.q_Empresa->value(janela.q_Empresa->recNo(), coluna).toDouble() == codigoEmpresa)
        return;
    janela.q_Empresa->fetchAll();
    for (int linha = 0; linha < janela.q_Empresa->fetchedCount(); ++linha) {
        if (janela.q_Empresa->value(linha, coluna).toDouble() == codigoEmpresa) {
            janela.q_Empresa->moveTo(linha);
            return;
        }
    }
}

// What a file of the report says of itself: its title, the filters as asked (the whole list of
// cost objects, which the header may cut) and the module; the author is set before printing.
void ExecucaoConsumo::informaDocumento(Report& layout, const FiltroRelatorio& filtro,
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

void ExecucaoConsumo::fecha() {
    janela.Q_RelatorioComparado->close();
    janela.Q_RelatorioMensal->close();
    janela.Q_Relatorio->close();
    janela.Q_RelatorioObjetoCusto->close();
    janela.Q_ValidaObjetoCusto->close();
}
