#include "C_PesquisaGlobal2.h"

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
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

lookup::TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace lookup {

using platform::ui::connectGuarded;
using platform::ui::guarded;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QObject* owner) {
    iniciaDialogo(this, QStringLiteral("F_PesquisaGlobal2"), owner);
    criaComponentes();
    ligaEventos();
    resize(540, 438);
}

QStringList TF_PesquisaGlobal2::operadores() {
    QStringList lista = operadoresPesquisa();
    lista.move(2, 0);
    return lista;
}

void TF_PesquisaGlobal2::criaComponentes() {
    QFrame* barra = criaBarraFerramentas(this);
    QFrame* toolBar = criaPainel(barra, QStringLiteral("ToolBar1"));
    B_OK =
        criaBotaoPlano(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), forms::pictureOK());
    B_Cancela = criaBotaoPlano(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                               forms::pictureCancela());
    QFrame* divisor = criaDivisor(toolBar, QStringLiteral("ToolButton1"));
    B_Tabela = criaBotaoTabela(toolBar);
    enfileiraBotoes(toolBar, {B_OK, B_Cancela, divisor, B_Tabela});
    auto* barraLayout = new QVBoxLayout(barra);
    barraLayout->setContentsMargins(0, 0, 0, 0);
    barraLayout->addWidget(toolBar);

    Panel1 = criaPainel(this, QStringLiteral("Panel1"));
    m_busca = criaCamposBusca(Panel1, operadores());
    B_Pesquisa = criaBotaoPlano(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                                forms::pictureLocaliza());
    dispoeCamposBusca(Panel1, m_busca, B_Pesquisa);

    Query = criaConsulta(this);
    DataSource1 = criaFonteDados(this, Query);
    DBGrid1 = criaGrade(this, QStringLiteral("DBGrid1"), DataSource1);

    m_menu = criaMenuPrincipal(this, QStringLiteral("&Pesquisar"));
    m_menuBusca = criaMenuBusca(this, QStringLiteral("Localizar1"), QStringLiteral("&Localizar"));
    usaMenuDeContexto(this, m_menu.PopupMenu1);
    usaMenuDeContexto(DBGrid1, m_menu.PopupMenu1);
    usaMenuDeContexto(Panel1, m_menuBusca.PopupMenu2);

    empilhaPaineis(this, {barra, Panel1, DBGrid1}, DBGrid1);
    ligaBuscaAGrade(m_busca.Word_Search,
                    {m_busca.ComboBox1, m_busca.ComboBox2, m_busca.RadioMaiuscula,
                     m_busca.RadioMinuscula, m_busca.RadioIdentico},
                    DBGrid1);
}

void TF_PesquisaGlobal2::ligaEventos() {
    ligaComandos(this, B_OK, B_Cancela, m_menu);
    ligaDBGrid1(this, DBGrid1);
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this,
                   [this](auto&&...) { B_PesquisaClick(); });
    connectGuarded(m_menuBusca.localizar, &QAction::triggered, this,
                   [this](auto&&...) { Localizar1Click(); });
    // Enter anywhere in the search panel runs the search (the panel's own menu item).
    for (QWidget* w : Panel1->findChildren<QWidget*>())
        w->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}

platform::db::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField,
                                               int DefaultField, int DefaultOperator,
                                               pgStyle Style) {
    FechaConsulta fecha(Query);
    abreConsulta(*Query, SQL, QString());
    const bool comBusca = Style == pgWordSearch;
    Panel1->setVisible(comBusca);
    m_menu.Pesquisar1->setEnabled(comBusca);
    if (comBusca) {
        preencheColunas(m_busca.ComboBox1, *Query, DefaultField, false);
        selecionaItem(m_busca.ComboBox2, DefaultOperator);
    }
    centraSobreQuemAbriu(this);
    if (exec() != QDialog::Accepted)
        return platform::db::Variant::null();
    return valorDaLinhaAtual(*Query, ResultField - 1);
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        B_OKClick();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    buscaNaConsulta(*Query, m_busca.condicao());
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) {
    ordenaConsulta(*Query, DBGrid1->gridModel()->column(column).fieldName);
}

void TF_PesquisaGlobal2::FormShow() {
    if (!Panel1->isHidden() && m_busca.Word_Search->isEnabled())
        m_busca.Word_Search->setFocus();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    platform::ui::centreOnScreen(*this);
    QDialog::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal2::keyPressEvent(QKeyEvent* event) {
    if (!teclaDoMenu(this, event, m_menu))
        QDialog::keyPressEvent(event);
}

bool TF_PesquisaGlobal2::eventFilter(QObject* watched, QEvent* event) {
    if (!teclaEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == DBGrid1)
        guarded(this, [&] { DBGrid1KeyDown(static_cast<QKeyEvent*>(event)); });
    else
        guarded(this, [this] { Localizar1Click(); });
    return true;
}

} // namespace lookup
