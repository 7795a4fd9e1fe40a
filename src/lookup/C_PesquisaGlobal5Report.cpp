#include "C_PesquisaGlobal5Report.h"

#include "BarraPesquisa.h"
#include "ConsultaPesquisa.h"
#include "EventosPesquisa.h"
#include "FechaConsulta.h"
#include "GradePesquisa.h"
#include "forms/ToolBarPictures.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/SilentAbort.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

lookup::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace lookup {

using platform::db::Variant;
using platform::ui::CellColors;
using platform::ui::connectGuarded;
using platform::ui::GridColumn;
using platform::ui::guarded;

namespace {
constexpr int kColunaAtivo = 10;
constexpr int kUltimaColunaDados = 9;

// The view's columns as designed: the check box, nine data columns and the hidden status.
QList<GridColumn> colunasProjetadas() {
    QList<GridColumn> columns;
    columns << GridColumn{.name = QStringLiteral("grdColunSelecionado"),
                          .checkBox = true,
                          .editable = true,
                          .width = 41,
                          .headerAlignment = Qt::AlignCenter};
    for (int i = 2; i <= 10; ++i)
        columns << GridColumn{.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(i),
                              .minWidth = i == 2 ? 50 : 0,
                              .headerAlignment = Qt::AlignCenter};
    columns << GridColumn{.name = QStringLiteral("grdAtivo"), .visible = false};
    return columns;
}

void addAll(QBoxLayout* layout, std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
}
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QObject* owner) {
    iniciaDialogo(this, QStringLiteral("F_PesquisaGlobal5Report"), owner);
    criaComponentes();
    ligaEventos();
    resize(526, 380);
    InicializaParametros();
}

void TF_PesquisaGlobal5Report::criaComponentes() {
    QFrame* toolBar = criaBarraFerramentas(this);
    B_OK =
        criaBotaoPlano(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), forms::pictureOK());
    B_Cancela = criaBotaoPlano(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                               forms::pictureCancela());
    QFrame* divisor = criaDivisor(toolBar, QStringLiteral("ToolButton2"));
    B_Localiza = criaBotaoLocaliza(toolBar);
    B_Tabela = criaBotaoTabela(toolBar);
    enfileiraBotoes(toolBar, {B_OK, B_Cancela, divisor, B_Localiza, B_Tabela});

    Query = criaConsulta(this);
    DataSource1 = criaFonteDados(this, Query);
    cxGrid1 = criaPainel(this, QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 =
        criaGrade(cxGrid1, QStringLiteral("cxGrid1DBTableView1"), DataSource1, colunasProjetadas());
    cxGrid1DBTableView1->setCustomDrawCell([this](int row, int column, bool selected) {
        return cxGrid1DBTableView1CustomDrawCell(row, column, selected);
    });
    auto* grade = new QVBoxLayout(cxGrid1);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(cxGrid1DBTableView1);
    cxGrid1->setFocusProxy(cxGrid1DBTableView1);

    pnlMultiplasSelecao = criaPainel(this, QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = criaBotaoPlano(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                       QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = criaBotaoPlano(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                      QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = criaBotaoPlano(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                       QStringLiteral("Inverter Seleção"));
    for (QToolButton* button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        button->setToolTip(button->text());
    enfileiraBotoes(pnlMultiplasSelecao, {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao});

    m_menu = criaMenuPrincipal(this, QStringLiteral("&Localizar"));
    m_menuBusca = criaMenuBusca(this, QStringLiteral("Localizar1"), QStringLiteral("Localizar"));

    empilhaPaineis(this, {toolBar, criaPainelBusca(), cxGrid1, pnlMultiplasSelecao}, cxGrid1);

    usaMenuDeContexto(this, m_menu.PopupMenu1);
    usaMenuDeContexto(cxGrid1DBTableView1, m_menu.PopupMenu1);
    usaMenuDeContexto(m_busca.Word_Search, m_menuBusca.PopupMenu2);
    ligaBuscaAGrade(m_busca.Word_Search,
                    {m_busca.ComboBox1, m_busca.ComboBox2, chkAtivos, chkInativos,
                     m_busca.RadioMaiuscula, m_busca.RadioMinuscula, m_busca.RadioIdentico},
                    cxGrid1DBTableView1);
}

QWidget* TF_PesquisaGlobal5Report::criaPainelBusca() {
    Panel1 = criaPainel(this, QStringLiteral("Panel1"));
    QFrame* panel4 = criaPainel(Panel1, QStringLiteral("Panel4"));
    QFrame* panel5 = criaPainel(panel4, QStringLiteral("Panel5"));
    QFrame* panel3 = criaPainel(Panel1, QStringLiteral("Panel3"));
    m_busca = criaCamposBusca(panel5, operadoresPesquisa());
    for (QRadioButton* radio :
         {m_busca.RadioMaiuscula, m_busca.RadioMinuscula, m_busca.RadioIdentico})
        radio->setParent(panel3);
    pnlAtivo = criaPainel(panel4, QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));

    auto* campos = new QHBoxLayout(panel5);
    campos->setContentsMargins(0, 0, 0, 0);
    campos->addWidget(legenda(panel5, QStringLiteral("Coluna:"), m_busca.ComboBox1));
    campos->addWidget(m_busca.ComboBox1);
    campos->addWidget(legenda(panel5, QStringLiteral("Operador:"), m_busca.ComboBox2));
    campos->addWidget(m_busca.ComboBox2);
    campos->addWidget(m_busca.Word_Search, 1);
    auto* situacoes = new QHBoxLayout(pnlAtivo);
    situacoes->setContentsMargins(0, 0, 0, 0);
    addAll(situacoes, {chkAtivos, chkInativos});
    situacoes->addStretch();
    auto* esquerda = new QVBoxLayout(panel4);
    esquerda->setContentsMargins(0, 0, 0, 0);
    addAll(esquerda, {panel5, pnlAtivo});
    auto* direita = new QVBoxLayout(panel3);
    direita->setContentsMargins(0, 0, 0, 0);
    addAll(direita, {m_busca.RadioMaiuscula, m_busca.RadioMinuscula, m_busca.RadioIdentico});
    auto* painel = new QHBoxLayout(Panel1);
    painel->setContentsMargins(4, 4, 4, 4);
    painel->addWidget(panel4, 1);
    painel->addWidget(panel3);
    return Panel1;
}

void TF_PesquisaGlobal5Report::ligaEventos() {
    ligaComandos(this, B_OK, B_Cancela, m_menu);
    connectGuarded(B_Localiza, &QToolButton::clicked, this,
                   [this](auto&&...) { B_LocalizaClick(); });
    connectGuarded(chkAtivos, &QCheckBox::toggled, this, [this](auto&&...) { chkAtivosClick(); });
    connectGuarded(chkInativos, &QCheckBox::toggled, this,
                   [this](auto&&...) { chkInativosClick(); });
    connectGuarded(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
                   [this](auto&&...) { cxGrid1DBTableView1DblClick(); });
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                   [this](auto&&...) { b_SelecionarTodosClick(); });
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                   [this](auto&&...) { b_DesmarcarTodosClick(); });
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this,
                   [this](auto&&...) { b_InverterSelecaoClick(); });
    connectGuarded(m_menuBusca.localizar, &QAction::triggered, this,
                   [this](auto&&...) { Localizar1Click(); });
    connectGuarded(m_busca.Word_Search, &QLineEdit::textChanged, this,
                   [this](auto&&...) { Word_SearchChange(); });
    m_busca.Word_Search->installEventFilter(this);
}

void TF_PesquisaGlobal5Report::InicializaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open() {
    try {
        return abreDialogo();
    } catch (...) {
        InicializaParametros();
        Query->close();
        return nullptr;
    }
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::abreDialogo() {
    FechaConsulta fecha(Query);
    preparaColunas();
    centraSobreQuemAbriu(this);
    if (exec() != QDialog::Accepted)
        return nullptr;
    auto lista = resultado();
    InicializaParametros();
    return lista;
}

void TF_PesquisaGlobal5Report::preparaColunas() {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    platform::ui::QueryTableModel* modelo = cxGrid1DBTableView1->gridModel();
    cxGrid1DBTableView1->setColumns(colunasProjetadas());
    pnlMultiplasSelecao->setVisible(multi);
    cxGrid1DBTableView1->setColumnVisible(0, multi);
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    AbreConsultaBase();
    B_Localiza->show();
    Panel1->show();
    m_menu.Pesquisar1->setEnabled(true);

    QComboBox* colunas = m_busca.ComboBox1;
    colunas->clear();
    const QStringList campos = Query->fieldNames();
    int itemAtivo = -1;
    int itemSel = -1;
    for (int k = 0; k < campos.size(); ++k) {
        colunas->addItem(campos[k]);
        const QString nome = campos[k].toUpper();
        if (!p.nomeCampoAtivo.isEmpty() && nome == p.nomeCampoAtivo.toUpper())
            itemAtivo = k;
        if (multi && nome == QLatin1String("SEL"))
            itemSel = k;
        const int coluna = multi ? k : k + 1;
        if (coluna > kColunaAtivo)
            throw platform::db::DatabaseError(
                QStringLiteral("A consulta tem mais campos do que a grade tem colunas."));
        modelo->setColumnField(coluna, campos[k]);
    }
    // Without its column in the result there is nothing to filter by.
    m_campoAtivo = itemAtivo >= 0 ? campos[itemAtivo] : QString();
    pnlAtivo->setVisible(itemAtivo >= 0);
    if (itemAtivo >= 0) {
        modelo->setColumnField(kColunaAtivo, m_campoAtivo);
        removeItem(colunas, itemAtivo);
    }
    const int primeiraOculta = colunas->count() + (multi ? 0 : 1);
    for (int coluna = primeiraOculta; coluna <= kUltimaColunaDados; ++coluna)
        cxGrid1DBTableView1->setColumnVisible(coluna, false);
    if (multi)
        modelo->setColumnCaption(0, QString());
    cxGrid1DBTableView1->setAutoColumnWidths(colunas->count() <= 3);
    if (colunas->count() > 3)
        cxGrid1DBTableView1->fitColumnsToContent();
    if (itemSel >= 0)
        removeItem(colunas, itemAtivo >= 0 && itemSel > itemAtivo ? itemSel - 1 : itemSel);
    selecionaItem(colunas, p.DefaultField);
    selecionaItem(m_busca.ComboBox2, p.DefaultOperator);
    m_tag = 1;
}

void TF_PesquisaGlobal5Report::AbreConsultaBase() {
    Query->close();
    Query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                   QStringLiteral(") T "), kMarcadorWhere, kMarcadorOrderBy});
    Query->open();
}

bool TF_PesquisaGlobal5Report::filtroAtivo() const {
    return !pnlAtivo->isHidden();
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::resultado() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    if (!Query->active() || (!multi && Query->isEmpty()))
        return nullptr;
    Query->fetchAll();
    auto lista = std::make_unique<QStringList>();
    if (!multi || Query->fetchedCount() == 1) {
        const int linha = multi ? 0 : Query->recNo();
        for (int campo = 0; campo < Query->fieldCount(); ++campo)
            lista->append(Query->value(linha, campo).toString());
        return lista;
    }
    const int sel = Query->fieldByName(QStringLiteral("SEL")).index();
    for (int linha = 0; linha < Query->fetchedCount(); ++linha)
        if (Query->value(linha, sel).toString() == QLatin1String("1"))
            lista->append(Query->value(linha, parametrosPesquisa.ResultField).toString());
    return lista;
}

void TF_PesquisaGlobal5Report::B_OKClick() {
    // Accepting while the dialog is being shown closes it as soon as its modal loop runs.
    if (m_exibindo) {
        m_aceitoAoExibir = true;
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
        return;
    }
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal5Report::Localizar1Click() {
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!m_busca.Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    pesquisa(true);
}

void TF_PesquisaGlobal5Report::pesquisa(bool aceitaUmaLinha) {
    if (filtroAtivo() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ui::showMessage(platform::ui::MessageKind::Information,
                                  QStringLiteral("Informe uma das situações, \"Ativo\" ou "
                                                 "\"Inativo\" !"),
                                  this);
        throw platform::ui::SilentAbort();
    }
    AbreConsultaBase();
    QStringList situacao;
    if (filtroAtivo() && chkAtivos->isChecked() != chkInativos->isChecked())
        situacao << QStringLiteral("AND %1 = %2")
                        .arg(nomeEntreAspas(m_campoAtivo), chkAtivos->isChecked() ? "1" : "0");
    buscaNaConsulta(*Query, m_busca.condicao(), situacao);
    if (achouUmaLinha(*Query) && aceitaUmaLinha)
        B_OKClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query->active() || Query->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao)
        Query->setCachedValue(Query->recNo(), Query->fieldByName(QStringLiteral("SEL")).index(),
                              Variant(1));
    B_OKClick();
}

std::optional<CellColors>
TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, int, bool selected) const {
    if (selected)
        return CellColors{QColor(255, 255, 255), QColor(10, 36, 106)};
    const QString situacao =
        cxGrid1DBTableView1->gridModel()->cellValue(row, kColunaAtivo).toString();
    const bool preto = situacao == QLatin1String("1") || !filtroAtivo();
    return CellColors{preto ? QColor(0, 0, 0) : QColor(255, 0, 0), QColor(255, 255, 255)};
}

void TF_PesquisaGlobal5Report::marcaLinhas(const std::function<int(const Variant&)>& novoValor) {
    if (!Query->active() || Query->isEmpty())
        return;
    const int atual = Query->recNo();
    const int sel = Query->fieldByName(QStringLiteral("SEL")).index();
    Query->fetchAll();
    for (int linha = 0; linha < Query->fetchedCount(); ++linha)
        Query->setCachedValue(linha, sel, Variant(novoValor(Query->value(linha, sel))));
    Query->moveTo(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    marcaLinhas([](const Variant&) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    marcaLinhas([](const Variant&) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    marcaLinhas(
        [](const Variant& valor) { return valor.toString() == QLatin1String("1") ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::FormShow() {
    m_busca.Word_Search->setFocus();
    m_busca.Word_Search->selectAll();
    // Both boxes are set before the one search that shows the active rows: setting them one by one
    // would search, and complain, while both happen to be unticked.
    {
        const QSignalBlocker inativos(chkInativos);
        const QSignalBlocker ativos(chkAtivos);
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
    }
    // The search text kept from the last call must not answer for the user: one hit accepts
    // itself on showing only when the list itself holds one row.
    pesquisa(m_busca.Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::done(int result) {
    if (result != QDialog::Accepted)
        InicializaParametros();
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_exibindo = true;
    m_aceitoAoExibir = false;
    guarded(this, [this] { FormShow(); });
    m_exibindo = false;
}

void TF_PesquisaGlobal5Report::keyPressEvent(QKeyEvent* event) {
    if (!teclaDoMenu(this, event, m_menu))
        QDialog::keyPressEvent(event);
}

bool TF_PesquisaGlobal5Report::eventFilter(QObject* watched, QEvent* event) {
    return enterNaBusca(this, watched, event, m_busca.Word_Search) ||
           QDialog::eventFilter(watched, event);
}

} // namespace lookup
