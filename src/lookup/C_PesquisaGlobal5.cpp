#include "C_PesquisaGlobal5.h"

#include "BarraPesquisa.h"
#include "ConsultaPesquisa.h"
#include "EventosPesquisa.h"
#include "FechaConsulta.h"
#include "GradePesquisa.h"
#include "forms/ToolBarPictures.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/GridView.h"
#include "platform/ui/QueryTableModel.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

lookup::TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace lookup {

using platform::ui::connectGuarded;
using platform::ui::guarded;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QObject* owner) {
    iniciaDialogo(this, QStringLiteral("F_PesquisaGlobal5"), owner);
    criaComponentes();
    ligaEventos();
    resize(540, 438);
}

void TF_PesquisaGlobal5::criaComponentes() {
    Panel_ToolBar = criaBarraFerramentas(this);
    QFrame* topo = criaPainel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    QFrame* toolBar = criaPainel(topo, QStringLiteral("ToolBar2"));
    B_OK =
        criaBotaoPlano(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), forms::pictureOK());
    B_Cancela = criaBotaoPlano(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                               forms::pictureCancela());
    QFrame* divisor = criaDivisor(toolBar, QStringLiteral("ToolButton2"));
    QFrame* panel2 = criaPainel(toolBar, QStringLiteral("Panel2"));
    B_Localiza = criaBotaoLocaliza(toolBar);
    B_Tabela = criaBotaoTabela(toolBar);
    enfileiraBotoes(toolBar, {B_OK, B_Cancela, divisor, panel2, B_Localiza, B_Tabela});
    (new QVBoxLayout(topo))->addWidget(toolBar);
    topo->layout()->setContentsMargins(0, 0, 0, 0);
    QFrame* bevel = criaPainel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    auto* barra = new QVBoxLayout(Panel_ToolBar);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    barra->addWidget(topo);
    barra->addWidget(bevel);

    Panel1 = criaPainel(this, QStringLiteral("Panel1"));
    m_busca = criaCamposBusca(Panel1, operadoresPesquisa());
    dispoeCamposBusca(Panel1, m_busca, nullptr);

    Query = criaConsulta(this);
    DataSource1 = criaFonteDados(this, Query);
    DBGrid1 = criaGrade(this, QStringLiteral("DBGrid1"), DataSource1);

    m_menu = criaMenuPrincipal(this, QStringLiteral("&Localizar"));
    m_menuBusca = criaMenuBusca(this, QStringLiteral("Localizar1"), QStringLiteral("Localizar"));
    usaMenuDeContexto(this, m_menu.PopupMenu1);
    usaMenuDeContexto(DBGrid1, m_menu.PopupMenu1);
    usaMenuDeContexto(m_busca.Word_Search, m_menuBusca.PopupMenu2);

    empilhaPaineis(this, {Panel_ToolBar, Panel1, DBGrid1}, DBGrid1);
    ligaBuscaAGrade(m_busca.Word_Search,
                    {m_busca.ComboBox1, m_busca.ComboBox2, m_busca.RadioMaiuscula,
                     m_busca.RadioMinuscula, m_busca.RadioIdentico},
                    DBGrid1);
}

void TF_PesquisaGlobal5::ligaEventos() {
    ligaComandos(this, B_OK, B_Cancela, m_menu);
    ligaDBGrid1(this, DBGrid1);
    connectGuarded(B_Localiza, &QToolButton::clicked, this,
                   [this](auto&&...) { B_LocalizaClick(); });
    connectGuarded(m_menuBusca.localizar, &QAction::triggered, this,
                   [this](auto&&...) { Localizar1Click(); });
    connectGuarded(m_busca.Word_Search, &QLineEdit::textChanged, this,
                   [this](auto&&...) { Word_SearchChange(); });
    Query->afterOpen = [this](platform::db::Query&) { QueryAfterOpen(); };
    m_busca.Word_Search->installEventFilter(this);
}

platform::db::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField,
                                               int DefaultField, int DefaultOperator, pgStyle Style,
                                               const QString& OrderField) {
    FechaConsulta fecha(Query);
    abreConsulta(*Query, SQL, OrderField);

    const bool comBusca = Style == pgWordSearch;
    B_Localiza->setVisible(comBusca);
    Panel1->setVisible(comBusca);
    m_menu.Pesquisar1->setEnabled(comBusca);
    if (comBusca) {
        preencheColunas(m_busca.ComboBox1, *Query, DefaultField, true);
        selecionaItem(m_busca.ComboBox2, DefaultOperator);
    }
    m_tag = comBusca ? 1 : 0;

    centraSobreQuemAbriu(this);
    if (exec() != QDialog::Accepted)
        return platform::db::Variant::null();
    return valorDaLinhaAtual(*Query, ResultField - 1);
}

Comparacao TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor) {
    return predicado(operador, valor);
}

void TF_PesquisaGlobal5::Localizar1Click() {
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    buscaNaConsulta(*Query, m_busca.condicao());
    if (achouUmaLinha(*Query))
        B_OKClick();
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!m_busca.Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) {
    ordenaConsulta(*Query, DBGrid1->gridModel()->column(column).fieldName);
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    const auto& colunas = DBGrid1->gridModel()->columns();
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].fieldName.toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnVisible(i, false);
}

void TF_PesquisaGlobal5::FormShow() {
    if (m_tag == 1) {
        m_busca.Word_Search->setFocus();
        m_busca.Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal5::keyPressEvent(QKeyEvent* event) {
    if (!teclaDoMenu(this, event, m_menu))
        QDialog::keyPressEvent(event);
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event) {
    return enterNaBusca(this, watched, event, m_busca.Word_Search) ||
           QDialog::eventFilter(watched, event);
}

} // namespace lookup
