#include "C_PesquisaGlobal5.h"

#include "ConsultaPesquisa.h"
#include "FechaConsulta.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/GridView.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/SilentAbort.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace lookup {

using platform::ui::connectGuarded;
using platform::ui::guarded;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QObject* owner) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    defineDono(this, owner);
    criaComponentes();
    ligaEventos();
    resize(540, 438);
}

void TF_PesquisaGlobal5::criaComponentes() {
    Panel_ToolBar = criaPainel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    Panel_ToolBar->setPalette(QPalette(Qt::white));
    QFrame* topo = criaPainel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    QFrame* toolBar = criaPainel(topo, QStringLiteral("ToolBar2"));
    B_OK = criaBotaoPlano(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = criaBotaoPlano(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    QFrame* divisor = criaPainel(toolBar, QStringLiteral("ToolButton2"));
    divisor->setFrameShape(QFrame::VLine);
    QFrame* panel2 = criaPainel(toolBar, QStringLiteral("Panel2"));
    B_Localiza =
        criaBotaoPlano(toolBar, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = criaBotaoPlano(toolBar, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();
    auto* botoes = new QHBoxLayout(toolBar);
    botoes->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : {static_cast<QWidget*>(B_OK), static_cast<QWidget*>(B_Cancela),
                       static_cast<QWidget*>(divisor), static_cast<QWidget*>(panel2),
                       static_cast<QWidget*>(B_Localiza), static_cast<QWidget*>(B_Tabela)})
        botoes->addWidget(w);
    botoes->addStretch();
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

    Query = new platform::db::Query(this, QStringLiteral("Data_Base"));
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new platform::db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    DBGrid1 = new platform::ui::GridView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);

    m_menu = criaMenuPrincipal(this, QStringLiteral("&Localizar"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = criaItemMenu(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                              QKeySequence(Qt::Key_Return));
    usaMenuDeContexto(this, m_menu.PopupMenu1);
    usaMenuDeContexto(DBGrid1, m_menu.PopupMenu1);
    usaMenuDeContexto(m_busca.Word_Search, PopupMenu2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

void TF_PesquisaGlobal5::ligaEventos() {
    connectGuarded(B_OK, &QToolButton::clicked, this, [this](auto&&...) { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this](auto&&...) { B_CancelaClick(); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this,
                   [this](auto&&...) { B_LocalizaClick(); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this,
                   [this](auto&&...) { DBGrid1DblClick(); });
    connectGuarded(DBGrid1, &platform::ui::GridView::titleClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(m_menu.OK1, &QAction::triggered, this, [this](auto&&...) { OK1Click(); });
    connectGuarded(m_menu.Cancela1, &QAction::triggered, this,
                   [this](auto&&...) { Cancela1Click(); });
    connectGuarded(m_menu.Pesquisar1, &QAction::triggered, this,
                   [this](auto&&...) { Pesquisar1Click(); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this](auto&&...) { Localizar1Click(); });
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

    if (exec() != QDialog::Accepted)
        return platform::db::Variant::null();
    return Query->field(ResultField - 1).value();
}

Comparacao TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor) {
    return predicado(operador, valor);
}

void TF_PesquisaGlobal5::B_OKClick() {
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal5::B_CancelaClick() {
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal5::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal5::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal5::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaGlobal5::Pesquisar1Click() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::Localizar1Click() {
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    buscaNaConsulta(*Query, m_busca.condicao());
    const int linhasAchadas = contaAteDuas(*Query);
    if (linhasAchadas == 2)
        throw platform::ui::SilentAbort();
    if (linhasAchadas == 1)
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
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded(this, [this] { OK1Click(); });
        return;
    case Qt::Key_Escape:
        guarded(this, [this] { Cancela1Click(); });
        return;
    case Qt::Key_F3:
        if (m_menu.Pesquisar1->isEnabled())
            guarded(this, [this] { Pesquisar1Click(); });
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_busca.Word_Search && teclaEnter(event)) {
        guarded(this, [this] { Localizar1Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
