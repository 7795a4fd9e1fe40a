#pragma once

#include "forms/C_Print_Form.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class ConsumoLayouts;
class LancamentosConsumo;
struct FiltroRelatorio;
struct FiltroSalvo;
enum class Comparacao;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF_Preview;
class TNumEdit;
struct SelecaoLayout;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace platform::report {
class Band;
class Image;
class Pipeline;
class Report;
} // namespace platform::report

namespace platform::ui {
class DateEdit;
class DBLookupComboBox;
class RadioGroup;
} // namespace platform::ui

// The summary texts of Q_Relatorio (family first) and Q_RelatorioObjetoCusto (cost object first)
// as the window defines them. Each window's creation step saves them; the run loads them back
// after a detailed run. They live until the module unloads.
extern QStringList TextoResumoFamilia;
extern QStringList TextoResumoObjetoCusto;

// The preview of the run in progress; the report window owns it and releases it after use.
extern QPointer<TF_Preview> F_Preview;

// The report window "Consumo por Objeto de Custo": the filters of the consumption report, their
// lookups and descriptions, and the queries the run reads. Every control and query is a child
// whose objectName is its member's name.
//
// Where each part lives: the controls and their events in U_RConsumoObjetoCusto.cpp ("Comparar
// com" in …Comparacao.cpp, the month view's query in …Mensal.cpp); lookups and descriptions in
// …Pesquisas.cpp; saved filters in …Filtros.cpp; layouts, before-open and before-print events in
// …Impressao.cpp; the run's checks, its reading of the controls (FiltroRelatorio) and the preview
// in …Relatorio.cpp. The run's steps are ExecucaoConsumo's, the movements of a line
// LancamentosConsumo's.
class TF_RConsumoObjetoCusto : public TF_Print_Form {
    Q_OBJECT
public:
    explicit TF_RConsumoObjetoCusto(QWidget* owner);
    ~TF_RConsumoObjetoCusto() override;

    // Handlers, in the order the window declares them. Key handlers take the key code and the
    // Shift, Ctrl and Alt state; Key is passed on unchanged.
    void B_VisualizaClick(QObject* Sender) override;
    void b_ObjetoCustoClick(QObject* Sender);
    void ListBox1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void FormShow() override;
    void group_opcaoClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void CbDetalheClick(QObject* Sender);
    void b_pesquisaMaterialClick(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit2Exit(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void b_pesquisaFamiliaClick(QObject* Sender);
    void NumEdit3Exit(QObject* Sender);
    void NumEdit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void b_pesquisaGrupoClick(QObject* Sender);
    void NumEdit4KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit4Exit(QObject* Sender);
    void Memo1Exit(QObject* Sender);
    void ds_EmpresaDataChange(QObject* Sender);
    void NumEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // Before-open events of the consumption queries: the warehouse, family and group as the
    // edits hold them when the query opens.
    void Q_RelatorioBeforeOpen(platform::db::Query* DataSet);
    void Q_RelatorioObjetoCustoBeforeOpen(platform::db::Query* DataSet);
    void Q_RelatorioDetalheBeforeOpen(platform::db::Query* DataSet);
    void Q_RelatorioObjetoCustoDetalheBeforeOpen(platform::db::Query* DataSet);

    // Before-print events of the layouts (logo, warehouse, user) and of the movement-kind group
    // headers of the analytic layouts.
    void ppReport_FOMBeforePrint(QObject* Sender);
    void ppReport_OBeforePrint(QObject* Sender);
    void ppReport_OFBeforePrint(QObject* Sender);
    void ppReport_OMBeforePrint(QObject* Sender);
    void ppReport_OFMBeforePrint(QObject* Sender);
    void ppReport_FBeforePrint(QObject* Sender);
    void ppReport_FOBeforePrint(QObject* Sender);
    void ppReport_FMBeforePrint(QObject* Sender);
    void ppReport_FAnaliticoBeforePrint(QObject* Sender);
    void ppReport_OAnaliticoBeforePrint(QObject* Sender);
    void ppGroupHeaderBand11BeforePrint(QObject* Sender);
    void ppGroupHeaderBand14BeforePrint(QObject* Sender);

    // Filter rows: caption, entry, lookup button, description.
    QLabel* Label12;
    platform::ui::DBLookupComboBox* lcb_Empresa;
    QLabel* Label1;
    platform::ui::DateEdit* cxDateEdit1;
    platform::ui::DateEdit* cxDateEdit2;
    QLabel* Label7;
    TNumEdit* NumEdit3;
    QToolButton* b_pesquisaFamilia;
    QLabel* Label8;
    QLabel* Label9;
    TNumEdit* NumEdit4;
    QToolButton* b_pesquisaGrupo;
    QLabel* Label10;
    QLabel* Label3;
    TNumEdit* NumEdit1;
    QToolButton* b_pesquisaMaterial;
    QLabel* Label4;
    QLabel* Label5;
    TNumEdit* NumEdit2;
    QToolButton* SpeedButton1;
    QLabel* Label6;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QToolButton* b_ObjetoCusto;
    QLabel* Label11;

    // Options.
    QCheckBox* ckObjetosFilhos;
    platform::ui::RadioGroup* group_opcao;
    QGroupBox* group_relatorio;
    QCheckBox* cbFamilia;
    QCheckBox* cbMaterial;
    QCheckBox* CbDetalhe;
    platform::ui::RadioGroup* rgp_Valor;
    QGroupBox* GroupBox1;
    QCheckBox* ckEstoque;
    QCheckBox* ckMateriais;
    QCheckBox* ckServico;

    // "Comparar com": nothing, the period just before, the same period a year earlier, or two
    // dates; a summary then prints beside the same summary of that period.
    QGroupBox* GroupBoxComparacao;
    QComboBox* cbComparar;
    platform::ui::DateEdit* cxDateComparacao1;
    platform::ui::DateEdit* cxDateComparacao2;

    // Queries and data sources.
    platform::db::Query* Q_Relatorio;
    platform::db::Query* Q_RelatorioObjetoCusto;
    platform::db::Query* Q_RelatorioDetalhe;
    platform::db::Query* Q_RelatorioObjetoCustoDetalhe;
    platform::db::Query* Q_ValidaObjetoCusto;
    platform::db::Query* q_Empresa;
    // Both periods' summaries, family first or cost object first as the run chooses.
    platform::db::Query* Q_RelatorioComparado;
    // The summary month by month, over a layout made for the run's months.
    platform::db::Query* Q_RelatorioMensal;
    platform::report::Pipeline* ppBDEPipelineMensal;
    platform::report::Report* ppReportMensal = nullptr;
    platform::db::DataSource* DS_Relatorio;
    platform::db::DataSource* DS_elatorioObjetoCusto;
    platform::db::DataSource* ds_Empresa;

    // The ten layouts and their pipelines (ppBDEPipeline1, ppBDEPipeline2, ppBDEEmp).
    ConsumoLayouts* layouts;
    platform::report::Report* ppReport_FOM;
    platform::report::Report* ppReport_FO;
    platform::report::Report* ppReport_FM;
    platform::report::Report* ppReport_F;
    platform::report::Report* ppReport_FAnalitico;
    platform::report::Report* ppReport_OFM;
    platform::report::Report* ppReport_OF;
    platform::report::Report* ppReport_OM;
    platform::report::Report* ppReport_O;
    platform::report::Report* ppReport_OAnalitico;

    // The listing of the movements behind a line of the summary being previewed
    // (LancamentosConsumo). The preview asks for it through TF_Preview::linhaEscolhida; outside a
    // previewed summary it does nothing.
    void abreLancamentos(const QVariantMap& chaves);

    // Saved filter sets: the toolbar's "&Filtros" opens them (F_FiltrosSalvos); a host applies
    // one by name, its relative period resolved on the given day. A set that names no saved one
    // throws a UserError; its codes are checked as typed ones are.
    QToolButton* B_FiltrosSalvos;
    void B_FiltrosSalvosClick(QObject* Sender);
    FiltroSalvo filtroAtual() const;
    void aplicaFiltro(const FiltroSalvo& filtro, const QDate& hoje);
    Q_INVOKABLE bool aplicaFiltroSalvo(const QString& nome, const QDate& hoje);

    // Whether the configuration "Plano_contas_unificado" is 1, as read when the window was shown.
    bool planoContaUnificado() const { return plano_conta_unificado; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaFiltros(QWidget* area);
    void criaOpcoes(QWidget* area);
    void nomeiaFiltros();
    void criaConsultas();
    void criaLayouts();
    void ordemTabulacao();
    void ligaEventos();
    void legendaFamilia();
    // F3, whatever Shift, Ctrl or Alt, presses the row's lookup button.
    static void pesquisaComF3(int Key, QToolButton* botao);
    double empresa() const;

    // The report run: the checks of the controls, then ExecucaoConsumo over what they hold; it
    // works on the window's queries and layouts and has the month view printed as the others.
    friend class ExecucaoConsumo;
    // The controls as the run reads them, once.
    FiltroRelatorio filtroDaJanela() const;
    void verificaPeriodo();
    void exigeEmpresas();
    void verificaItens();
    // "Comparar com": another period, or month by month.
    void criaComparacao(QWidget* area);
    void habilitaComparacao();
    void criaMensal();
    void emite(platform::report::Report& layout, bool impressora);
    void vinculaFiltrosAbertura(platform::db::Query& consulta);
    void preparaImpressao(platform::report::Report& layout, bool almoxarifadoSemHifen);
    void legendaConta(platform::report::Band& cabecalho, const char* rotulo);

    bool plano_conta_unificado = false;
    // The movements of a line of the summary whose preview is open.
    friend class LancamentosConsumo;
    std::unique_ptr<LancamentosConsumo> lancamentos;
};
