#include "C_PesquisaGlobal2.h"

#include "ConsultaPesquisa.h"
#include "FechaConsulta.h"
#include "platform/db/DataSource.h"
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
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

namespace lookup {

using platform::ui::connectGuarded;
using platform::ui::guarded;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QObject* owner) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    defineDono(this, owner);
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
    QFrame* barra = criaPainel(this, QStringLiteral("Panel_ToolBar"));
    barra->setAutoFillBackground(true);
    barra->setPalette(QPalette(Qt::white));
    QFrame* toolBar = criaPainel(barra, QStringLiteral("ToolBar1"));
    B_OK = criaBotaoPlano(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = criaBotaoPlano(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    QFrame* divisor = criaPainel(toolBar, QStringLiteral("ToolButton1"));
    divisor->setFrameShape(QFrame::VLine);
    B_Tabela = criaBotaoPlano(toolBar, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();
    auto* botoes = new QHBoxLayout(toolBar);
    botoes->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{B_OK, B_Cancela, divisor, B_Tabela})
        botoes->addWidget(w);
    botoes->addStretch();
    auto* barraLayout = new QVBoxLayout(barra);
    barraLayout->setContentsMargins(0, 0, 0, 0);
    barraLayout->addWidget(toolBar);

    Panel1 = criaPainel(this, QStringLiteral("Panel1"));
    m_busca = criaCamposBusca(Panel1, operadores());
    B_Pesquisa = criaBotaoPlano(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    dispoeCamposBusca(Panel1, m_busca, B_Pesquisa);

    Query = new platform::db::Query(this, QStringLiteral("Data_Base"));
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new platform::db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    DBGrid1 = new platform::ui::GridView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);

    m_menu = criaMenuPrincipal(this, QStringLiteral("&Pesquisar"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = criaItemMenu(PopupMenu2, QStringLiteral("Localizar1"),
                              QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return));
    usaMenuDeContexto(this, m_menu.PopupMenu1);
    usaMenuDeContexto(DBGrid1, m_menu.PopupMenu1);
    usaMenuDeContexto(Panel1, PopupMenu2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

void TF_PesquisaGlobal2::ligaEventos() {
    connectGuarded(B_OK, &QToolButton::clicked, this, [this](auto&&...) { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this](auto&&...) { B_CancelaClick(); });
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this,
                   [this](auto&&...) { B_PesquisaClick(); });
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
    if (exec() != QDialog::Accepted)
        return platform::db::Variant::null();
    return Query->field(ResultField - 1).value();
}

void TF_PesquisaGlobal2::B_OKClick() {
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal2::B_CancelaClick() {
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal2::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        B_OKClick();
}

void TF_PesquisaGlobal2::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal2::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaGlobal2::Pesquisar1Click() {
    B_PesquisaClick();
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
    if (const QScreen* tela = screen()) {
        QRect area = frameGeometry();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
    QDialog::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal2::keyPressEvent(QKeyEvent* event) {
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
