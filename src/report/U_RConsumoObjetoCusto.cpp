#include "U_RConsumoObjetoCusto.h"

#include "FiltroControles.h"
#include "LancamentosConsumo.h"
#include "forms/FormToolBar.h"
#include "forms/FormWindow.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/GroupFrame.h"
#include "platform/ui/RadioGroup.h"
#include "report/sql/ConsumoSql.h"
#include "routines/DatabaseRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

using platform::db::DataSource;
using platform::db::namedDataSource;
using platform::db::namedQuery;
using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::DBLookupComboBox;
using platform::ui::GroupFrame;
using platform::ui::RadioGroup;
using namespace FiltroControles;

QStringList TextoResumoFamilia;
QStringList TextoResumoObjetoCusto;
QPointer<TF_Preview> F_Preview;

namespace {

const QSize clientSize(525, 575);
constexpr int toolBarHeight = 37;

// The four code rows, one under another: caption, code field, lookup button and description,
// each named after the window's member that holds it; the captions sit 4 pixels below the
// field's top, their right edges on the field's left.
struct LinhaCodigo {
    const char* legenda;
    int esquerdaRotulo;
    int larguraRotulo;
    int topo;
    QLabel* TF_RConsumoObjetoCusto::*rotulo;
    const char* nomeRotulo;
    TNumEdit* TF_RConsumoObjetoCusto::*campo;
    const char* nomeCampo;
    QToolButton* TF_RConsumoObjetoCusto::*botao;
    const char* nomeBotao;
    QLabel* TF_RConsumoObjetoCusto::*descricao;
    const char* nomeDescricao;
    // What a screen reader says of the field and of the button.
    const char* nomeAcessivel;
    const char* pesquisa;
};

using J = TF_RConsumoObjetoCusto;
const LinhaCodigo kLinhasCodigo[] = {
    {"Família", 43, 34, 110, &J::Label7, "Label7", &J::NumEdit3, "NumEdit3", &J::b_pesquisaFamilia,
     "b_pesquisaFamilia", &J::Label8, "Label8", "Família (código)", "Pesquisar família"},
    {"Grupo", 48, 29, 134, &J::Label9, "Label9", &J::NumEdit4, "NumEdit4", &J::b_pesquisaGrupo,
     "b_pesquisaGrupo", &J::Label10, "Label10", "Grupo (código)", "Pesquisar grupo"},
    {"Material", 40, 37, 157, &J::Label3, "Label3", &J::NumEdit1, "NumEdit1",
     &J::b_pesquisaMaterial, "b_pesquisaMaterial", &J::Label4, "Label4", "Material (código)",
     "Pesquisar material"},
    {"Almoxarifado", 17, 60, 179, &J::Label5, "Label5", &J::NumEdit2, "NumEdit2", &J::SpeedButton1,
     "SpeedButton1", &J::Label6, "Label6", "Almoxarifado (código)", "Pesquisar almoxarifado"},
};

QCheckBox* caixa(QWidget* parent, const QString& name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// A check box placed within its group box; it widens when its caption needs more room.
QCheckBox* caixaNoGrupo(QGroupBox* group, const QString& name, const QString& caption, bool checked,
                        QRect geometry) {
    QCheckBox* box = caixa(group, name, caption, checked);
    geometry.setWidth(std::max(geometry.width(), box->sizeHint().width()));
    box->setGeometry(geometry);
    return box;
}

} // namespace

TF_RConsumoObjetoCusto::TF_RConsumoObjetoCusto(QWidget* owner) : TF_Print_Form(owner) {
    setObjectName(QStringLiteral("F_RConsumoObjetoCusto"));
    setWindowTitle(QStringLiteral("Consumo por Objeto de Custo"));
    setFont(fonte());
    // The filters keep their places; on a small screen (or at a large scale) the window shrinks
    // to it and they scroll.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("RolagemFiltros"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setFocusPolicy(Qt::NoFocus); // the filters take the focus, and scroll into view
    auto* area = new QWidget(rolagem);
    area->setObjectName(QStringLiteral("AreaFiltros"));
    area->setFixedSize(clientSize.width(), clientSize.height() - toolBarHeight);
    criaFiltros(area);
    criaOpcoes(area);
    criaComparacao(area);
    rolagem->setWidget(area);
    setClientWidget(rolagem);
    forms::setClientSize(this, clientSize, true);
    setMaximumSize(clientSize + QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0));
    B_FiltrosSalvos = Panel_ToolBar->addButton(
        QStringLiteral("B_FiltrosSalvos"), QStringLiteral("&Filtros"),
        QStringLiteral("Filtros salvos: aplica, salva, renomeia ou exclui"),
        style()->standardIcon(QStyle::SP_DialogSaveButton));
    criaConsultas();
    criaLayouts();
    ordemTabulacao();
    ligaEventos();
    FormCreate(this);
}

// Closing the company list while the window is taken apart must not reach its controls.
TF_RConsumoObjetoCusto::~TF_RConsumoObjetoCusto() {
    ds_Empresa->onDataChange = nullptr;
}

void TF_RConsumoObjetoCusto::criaFiltros(QWidget* area) {
    Label12 = rotulo(area, QStringLiteral("Label12"), QStringLiteral("Empresa"), 36, 67, 41);
    lcb_Empresa = new DBLookupComboBox(area);
    lcb_Empresa->setObjectName(QStringLiteral("lcb_Empresa"));
    place(lcb_Empresa, 82, 63, 284, 21);

    Label1 = rotulo(area, QStringLiteral("Label1"), QStringLiteral("Período"), 39, 91, 38);
    cxDateEdit1 = new platform::ui::DateEdit(area);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    place(cxDateEdit1, 82, 87, 121, 0);
    cxDateEdit2 = new platform::ui::DateEdit(area);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    place(cxDateEdit2, 210, 87, 121, 0);

    for (const LinhaCodigo& linha : kLinhasCodigo) {
        const int topoLegenda = linha.topo + 4;
        this->*linha.rotulo =
            rotulo(area, QString::fromLatin1(linha.nomeRotulo), QString::fromUtf8(linha.legenda),
                   linha.esquerdaRotulo, topoLegenda, linha.larguraRotulo);
        this->*linha.campo =
            campoCodigo(area, QString::fromLatin1(linha.nomeCampo), 82, linha.topo);
        this->*linha.botao =
            botaoPesquisa(area, QString::fromLatin1(linha.nomeBotao), 165, linha.topo);
        this->*linha.descricao =
            descricao(area, QString::fromLatin1(linha.nomeDescricao), 190, topoLegenda);
    }

    Label2 = rotulo(area, QStringLiteral("Label2"), QStringLiteral("Objeto Custo"), 16, 207, 61);
    Memo1 = new QPlainTextEdit(area);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    place(Memo1, 82, 203, 80, 73);
    b_ObjetoCusto = botaoPesquisa(area, QStringLiteral("b_ObjetoCusto"), 165, 203);
    Label11 = descricao(area, QStringLiteral("Label11"), 190, 207);
    nomeiaFiltros();
}

// For a screen reader: each field by its caption, each pick-list button by what it opens.
void TF_RConsumoObjetoCusto::nomeiaFiltros() {
    nomeia(lcb_Empresa, Label12, QStringLiteral("Empresa"));
    nomeia(cxDateEdit1, Label1, QStringLiteral("Período: data inicial"),
           QStringLiteral("dd/mm/aaaa; F4 abre o calendário"));
    nomeia(cxDateEdit2, nullptr, QStringLiteral("Período: data final"),
           QStringLiteral("dd/mm/aaaa; F4 abre o calendário"));
    const QString pesquisa = QStringLiteral("0 para todos; F3 abre a lista");
    std::vector<std::pair<QToolButton*, QString>> botoes;
    for (const LinhaCodigo& linha : kLinhasCodigo) {
        nomeia(this->*linha.campo, this->*linha.rotulo, QString::fromUtf8(linha.nomeAcessivel),
               pesquisa);
        botoes.emplace_back(this->*linha.botao, QString::fromUtf8(linha.pesquisa));
    }
    nomeia(Memo1, Label2, QStringLiteral("Objetos de custo (um código por linha)"),
           QStringLiteral("vazio para todos; F3 abre a lista"));
    botoes.emplace_back(b_ObjetoCusto, QStringLiteral("Pesquisar objeto de custo"));
    for (const auto& [botao, nome] : botoes) {
        botao->setAccessibleName(nome);
        botao->setToolTip(nome + QStringLiteral(" (F3)"));
    }
    for (QLabel* descricao : {Label8, Label10, Label4, Label6, Label11})
        descricao->setAccessibleDescription(QStringLiteral("descrição do código escolhido"));
}

void TF_RConsumoObjetoCusto::criaOpcoes(QWidget* area) {
    ckObjetosFilhos = caixa(area, QStringLiteral("ckObjetosFilhos"),
                            QStringLiteral("Incluir Objetos Filhos"), true);
    place(ckObjetosFilhos, 45, 282, 170, 17);

    group_opcao = new RadioGroup(
        QStringLiteral(" Opções "),
        {QStringLiteral("Resumo por Família"), QStringLiteral("Resumo por Objeto de Custo")}, 1,
        area);
    group_opcao->setObjectName(QStringLiteral("group_opcao"));
    group_opcao->setItemIndex(0);
    place(group_opcao, 45, 303, 196, 87);

    group_relatorio = new GroupFrame(QStringLiteral(" Relatório "), area);
    group_relatorio->setObjectName(QStringLiteral("group_relatorio"));
    place(group_relatorio, 249, 303, 188, 87);
    // Wide enough for both of its captions.
    cbFamilia =
        caixaNoGrupo(group_relatorio, QStringLiteral("cbFamilia"),
                     QStringLiteral("Exibir Objeto de Custo"), true, QRect(16, 16, 135, 17));
    cbFamilia->setText(QStringLiteral("Exibir Familia"));
    cbMaterial = caixaNoGrupo(group_relatorio, QStringLiteral("cbMaterial"),
                              QStringLiteral("Exibir Materiais"), true, QRect(16, 37, 148, 17));
    CbDetalhe = caixaNoGrupo(group_relatorio, QStringLiteral("CbDetalhe"),
                             QStringLiteral("Exibir Detalhes"), false, QRect(16, 59, 148, 17));

    GroupBox1 = new GroupFrame(QStringLiteral("Itens"), area);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    place(GroupBox1, 45, 392, 392, 42);
    ckEstoque = caixaNoGrupo(GroupBox1, QStringLiteral("ckEstoque"), QStringLiteral("Estoque"),
                             true, QRect(6, 16, 64, 17));
    ckMateriais =
        caixaNoGrupo(GroupBox1, QStringLiteral("ckMateriais"),
                     QStringLiteral("Aplicação Direta (Materiais)"), false, QRect(79, 16, 151, 17));
    ckServico =
        caixaNoGrupo(GroupBox1, QStringLiteral("ckServico"),
                     QStringLiteral("Aplicação Direta (Serviço)"), false, QRect(241, 17, 146, 17));

    rgp_Valor =
        new RadioGroup(QStringLiteral("Valor"),
                       {QStringLiteral("Custo Médio"), QStringLiteral("Última Compra")}, 2, area);
    rgp_Valor->setObjectName(QStringLiteral("rgp_Valor"));
    rgp_Valor->setItemIndex(0);
    place(rgp_Valor, 45, 435, 392, 52);
}

void TF_RConsumoObjetoCusto::criaConsultas() {
    Q_Relatorio = namedQuery(this, QStringLiteral("Q_Relatorio"), ConsumoSql::relatorio());
    Q_RelatorioObjetoCusto = namedQuery(this, QStringLiteral("Q_RelatorioObjetoCusto"),
                                        ConsumoSql::relatorioObjetoCusto());
    Q_RelatorioDetalhe =
        namedQuery(this, QStringLiteral("Q_RelatorioDetalhe"), ConsumoSql::relatorioDetalhe());
    Q_RelatorioObjetoCustoDetalhe =
        namedQuery(this, QStringLiteral("Q_RelatorioObjetoCustoDetalhe"),
                   ConsumoSql::relatorioObjetoCustoDetalhe());
    Q_ValidaObjetoCusto =
        namedQuery(this, QStringLiteral("Q_ValidaObjetoCusto"), ConsumoSql::validaObjetoCusto());
    q_Empresa = namedQuery(this, QStringLiteral("q_Empresa"), ConsumoSql::empresa());
    Q_RelatorioComparado = namedQuery(this, QStringLiteral("Q_RelatorioComparado"),
                                      ConsumoSql::relatorioComparado(false));
    DS_Relatorio = namedDataSource(this, QStringLiteral("DS_Relatorio"), Q_Relatorio);
    DS_elatorioObjetoCusto =
        namedDataSource(this, QStringLiteral("DS_elatorioObjetoCusto"), Q_RelatorioObjetoCusto);
    ds_Empresa = namedDataSource(this, QStringLiteral("ds_Empresa"), q_Empresa);

    lcb_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    lcb_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    lcb_Empresa->setListSource(ds_Empresa);
}

void TF_RConsumoObjetoCusto::ordemTabulacao() {
    const QList<QWidget*> order = {lcb_Empresa,
                                   cxDateEdit1,
                                   cxDateEdit2,
                                   NumEdit3,
                                   NumEdit4,
                                   NumEdit1,
                                   NumEdit2,
                                   Memo1,
                                   ckObjetosFilhos,
                                   group_opcao->button(0),
                                   group_opcao->button(1),
                                   cbFamilia,
                                   cbMaterial,
                                   CbDetalhe,
                                   rgp_Valor->button(0),
                                   rgp_Valor->button(1),
                                   ckEstoque,
                                   ckMateriais,
                                   ckServico,
                                   cbComparar,
                                   cxDateComparacao1,
                                   cxDateComparacao2};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    lcb_Empresa->setFocus();
}

void TF_RConsumoObjetoCusto::ligaEventos() {
    // The report run serves both toolbar buttons and both menu items, all through the guard
    // that takes the focus off the edited field first, so that the headers describe the data.
    EventoImprimeFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    connectGuarded(Visualiza1, &QAction::triggered, this,
                   [this](bool) { ClickVisualiza(Visualiza1); });
    connectGuarded(Imprime1, &QAction::triggered, this, [this](bool) { ClickImprime(B_Imprime); });
    connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { B_SairClick(Sair1); });

    connectGuarded(B_FiltrosSalvos, &QToolButton::clicked, this,
                   [this](bool) { B_FiltrosSalvosClick(B_FiltrosSalvos); });
    connectGuarded(b_ObjetoCusto, &QToolButton::clicked, this,
                   [this](bool) { b_ObjetoCustoClick(b_ObjetoCusto); });
    connectGuarded(b_pesquisaMaterial, &QToolButton::clicked, this,
                   [this](bool) { b_pesquisaMaterialClick(b_pesquisaMaterial); });
    connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                   [this](bool) { SpeedButton1Click(SpeedButton1); });
    connectGuarded(b_pesquisaFamilia, &QToolButton::clicked, this,
                   [this](bool) { b_pesquisaFamiliaClick(b_pesquisaFamilia); });
    connectGuarded(b_pesquisaGrupo, &QToolButton::clicked, this,
                   [this](bool) { b_pesquisaGrupoClick(b_pesquisaGrupo); });

    connectGuarded(group_opcao, &RadioGroup::itemIndexChanged, this,
                   [this](int) { group_opcaoClick(group_opcao); });
    connectGuarded(CbDetalhe, &QCheckBox::toggled, this,
                   [this](bool) { CbDetalheClick(CbDetalhe); });
    connect(CbDetalhe, &QCheckBox::toggled, this, [this](bool) { habilitaComparacao(); });
    connect(cbComparar, &QComboBox::currentIndexChanged, this,
            [this](int) { habilitaComparacao(); });

    connectGuarded(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(NumEdit1); });
    connectGuarded(NumEdit2, &TNumEdit::OnExit, this, [this] { NumEdit2Exit(NumEdit2); });
    connectGuarded(NumEdit3, &TNumEdit::OnExit, this, [this] { NumEdit3Exit(NumEdit3); });
    connectGuarded(NumEdit4, &TNumEdit::OnExit, this, [this] { NumEdit4Exit(NumEdit4); });
    connectGuarded(
        NumEdit1, &TNumEdit::OnKeyDown, this,
        [this](int& Key, Qt::KeyboardModifiers Shift) { NumEdit1KeyDown(NumEdit1, Key, Shift); });
    connectGuarded(
        NumEdit2, &TNumEdit::OnKeyDown, this,
        [this](int& Key, Qt::KeyboardModifiers Shift) { NumEdit2KeyDown(NumEdit2, Key, Shift); });
    connectGuarded(
        NumEdit3, &TNumEdit::OnKeyDown, this,
        [this](int& Key, Qt::KeyboardModifiers Shift) { NumEdit3KeyDown(NumEdit3, Key, Shift); });
    connectGuarded(
        NumEdit4, &TNumEdit::OnKeyDown, this,
        [this](int& Key, Qt::KeyboardModifiers Shift) { NumEdit4KeyDown(NumEdit4, Key, Shift); });
    // The memo's exit and F3 arrive as events: it has no signals of its own for them.
    Memo1->installEventFilter(this);
    // Raised inside the guarded step that moved the company list (show, a pick in the combo).
    ds_Empresa->onDataChange = [this](DataSource&) { ds_EmpresaDataChange(ds_Empresa); };
}

bool TF_RConsumoObjetoCusto::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a popup taking the focus is no exit from the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            platform::ui::guarded(Memo1, [this] { Memo1Exit(Memo1); });
    } else if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        platform::ui::guarded(Memo1, [&] { ListBox1KeyDown(Memo1, code, key->modifiers()); });
    }
    return TF_Print_Form::eventFilter(watched, event);
}

// Creation

void TF_RConsumoObjetoCusto::FormCreate(QObject*) {
    // The base's creation step ran in its constructor, before this one.
    TextoResumoFamilia = Q_Relatorio->sql();
    TextoResumoObjetoCusto = Q_RelatorioObjetoCusto->sql();
    ckObjetosFilhos->setEnabled(false);
}

void TF_RConsumoObjetoCusto::FormShow() {
    platform::ui::guarded(this, [this] {
        TF_Print_Form::FormShow();
        const QDate hoje = QDate::currentDate();
        cxDateEdit1->setDate(hoje);
        cxDateEdit2->setDate(hoje);
        legendaFamilia();
        q_Empresa->close();
        q_Empresa->open();
        lcb_Empresa->setKeyValue(0);
        const platform::db::Variant plano =
            ValorConfiguracao(QStringLiteral("Plano_contas_unificado"));
        plano_conta_unificado = !plano.isNullOrEmpty() && plano.toDouble() == 1;
    });
}

// Options

void TF_RConsumoObjetoCusto::legendaFamilia() {
    cbFamilia->setText(group_opcao->itemIndex() == 0 ? QStringLiteral("Exibir Objeto de Custo")
                                                     : QStringLiteral("Exibir Familia"));
}

void TF_RConsumoObjetoCusto::group_opcaoClick(QObject*) {
    legendaFamilia();
}

// The analytic report shows everything: the two boxes are grayed while it is chosen, and come
// back checked, not as they were.
void TF_RConsumoObjetoCusto::CbDetalheClick(QObject*) {
    const bool detalhe = CbDetalhe->isChecked();
    for (QCheckBox* box : {cbFamilia, cbMaterial}) {
        box->setCheckState(detalhe ? Qt::PartiallyChecked : Qt::Checked);
        box->setTristate(detalhe);
        box->setEnabled(!detalhe);
    }
}

void TF_RConsumoObjetoCusto::Memo1Exit(QObject*) {
    const bool vazio = Memo1->toPlainText().isEmpty();
    if (vazio)
        ckObjetosFilhos->setChecked(true);
    ckObjetosFilhos->setEnabled(!vazio);
    Label11->setVisible(vazio);
}

void TF_RConsumoObjetoCusto::ds_EmpresaDataChange(QObject*) {
    NumEdit2->setValue(0);
    NumEdit2Exit(NumEdit2);
}

double TF_RConsumoObjetoCusto::empresa() const {
    return lcb_Empresa->keyValue().toDouble();
}

// F3 in a code field

void TF_RConsumoObjetoCusto::pesquisaComF3(int Key, QToolButton* botao) {
    if (Key == Qt::Key_F3)
        botao->click();
}

void TF_RConsumoObjetoCusto::NumEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    pesquisaComF3(Key, b_pesquisaMaterial);
}

void TF_RConsumoObjetoCusto::NumEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    pesquisaComF3(Key, SpeedButton1);
}

void TF_RConsumoObjetoCusto::NumEdit3KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    pesquisaComF3(Key, b_pesquisaFamilia);
}

void TF_RConsumoObjetoCusto::NumEdit4KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    pesquisaComF3(Key, b_pesquisaGrupo);
}

// The cost-object list opens its lookup on F3 as the code fields do.
void TF_RConsumoObjetoCusto::ListBox1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    pesquisaComF3(Key, b_ObjetoCusto);
}
