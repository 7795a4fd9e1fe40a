#include "C_PesquisaGlobal.h"

#include "BarraPesquisa.h"
#include "ClausulaPesquisa.h"
#include "CursorEspera.h"
#include "EventosPesquisa.h"
#include "FechaConsulta.h"
#include "GradePesquisa.h"
#include "forms/ToolBarPictures.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/SilentAbort.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

lookup::TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace lookup {

using platform::ui::connectGuarded;
using platform::ui::guarded;

namespace {
constexpr QLatin1StringView kParametro("WordSearch");

// The statement with its sort on one column: the same column again turns the direction.
QString textoOrdenado(const QString& texto, const QString& campo) {
    const QString lower = texto.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype orderBy = lower.indexOf(QLatin1String("order by"));
    const qsizetype fimCabeca = where >= 0 ? where : (orderBy >= 0 ? orderBy : texto.size());
    QString novo = texto.left(fimCabeca);
    if (where >= 0) {
        const qsizetype inicio = where + 5;
        const qsizetype fim = orderBy > where ? orderBy : texto.size();
        novo += QStringLiteral(" where ") + texto.mid(inicio, fim - inicio).trimmed();
    }
    QString ordem = orderBy >= 0 ? texto.mid(orderBy + 8) : QString();
    if (ordem.endsWith(QLatin1Char('\n')))
        ordem.chop(ordem.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    const QString nome = nomeEntreAspas(campo);
    if (ordem == nome)
        return novo;
    const bool descendente = texto.contains(QStringLiteral(" order by ") + nome +
                                            QStringLiteral(" ASC /* ORDER ASC */"));
    return novo + QStringLiteral(" order by ") + nome +
           (descendente ? QStringLiteral(" DESC /* ORDER DESC */")
                        : QStringLiteral(" ASC /* ORDER ASC */"));
}

QRadioButton* criaRadio(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setToolTip(hint);
    return radio;
}
} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QObject* owner) {
    iniciaDialogo(this, QStringLiteral("F_PesquisaGlobal"), owner);
    criaComponentes();
    ligaEventos();
    resize(540, 438);
}

void TF_PesquisaGlobal::criaComponentes() {
    QFrame* barra = criaBarraFerramentas(this);
    B_OK = criaBotaoPlano(barra, QStringLiteral("B_OK"), QStringLiteral("&OK"), forms::pictureOK());
    B_Cancela = criaBotaoPlano(barra, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                               forms::pictureCancela());
    enfileiraBotoes(barra, {B_OK, B_Cancela});

    Panel1 = criaPainel(this, QStringLiteral("Panel1"));
    auto* rotulo = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    rotulo->setObjectName(QStringLiteral("Label1"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = criaBotaoPlano(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                                forms::pictureLocaliza());
    RadioButton1 = criaRadio(Panel1, "RadioButton1", QStringLiteral("Conteúdo"),
                             QStringLiteral("Considera o conteúdo do campo para executar a "
                                            "pesquisa"));
    RadioButton1->setChecked(true);
    RadioButton2 = criaRadio(Panel1, "RadioButton2", QStringLiteral("Iniciado por"),
                             QStringLiteral("Considera o início do campo para executar a "
                                            "pesquisa"));
    RadioButton3 = criaRadio(Panel1, "RadioButton3", QStringLiteral("Finalizado por"),
                             QStringLiteral("Considera o final do campo para executar a pesquisa"));
    auto* busca = new QHBoxLayout(Panel1);
    busca->setContentsMargins(4, 4, 4, 4);
    busca->addWidget(rotulo);
    busca->addWidget(Word_Search, 1);
    busca->addWidget(B_Pesquisa);
    busca->addWidget(RadioButton1);
    busca->addWidget(RadioButton2);
    busca->addWidget(RadioButton3);

    Query = criaConsulta(this);
    DataSource1 = criaFonteDados(this, Query);
    DBGrid1 = criaGrade(this, QStringLiteral("DBGrid1"), DataSource1);

    m_menu = criaMenuPrincipal(this, QStringLiteral("&Pesquisar"));
    m_menuBusca = criaMenuBusca(this, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"));
    usaMenuDeContexto(DBGrid1, m_menu.PopupMenu1);
    usaMenuDeContexto(Panel1, m_menuBusca.PopupMenu2);

    empilhaPaineis(this, {barra, Panel1, DBGrid1}, DBGrid1);
    rotulo->setBuddy(Word_Search);
    Word_Search->setAccessibleName(QStringLiteral("Texto a pesquisar"));
    ligaBuscaAGrade(Word_Search, {RadioButton1, RadioButton2, RadioButton3}, DBGrid1);
}

void TF_PesquisaGlobal::ligaEventos() {
    ligaComandos(this, B_OK, B_Cancela, m_menu);
    ligaDBGrid1(this, DBGrid1);
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this,
                   [this](auto&&...) { B_PesquisaClick(); });
    connectGuarded(m_menuBusca.localizar, &QAction::triggered, this,
                   [this](auto&&...) { Pesquisar2Click(); });
    for (QWidget* w : Panel1->findChildren<QWidget*>())
        w->installEventFilter(this);
}

platform::db::Variant TF_PesquisaGlobal::Open() {
    FechaConsulta fecha(Query);
    centraSobreQuemAbriu(this);
    if (exec() != QDialog::Accepted || !Query->active() || Query->isEmpty())
        return platform::db::Variant::null();
    Results.clear();
    for (int campo = 0; campo < Query->fieldCount(); ++campo)
        Results.push_back(Query->field(campo).value());
    return Query->field(ResultField - 1).value();
}

platform::db::Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(Results.size()))
        return platform::db::Variant::null();
    return Results[index - 1];
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::bindWordSearch() {
    const QString texto = asciiUpper(Word_Search->text()).trimmed();
    QString valor = QLatin1Char('%') + texto + QLatin1Char('%');
    if (RadioButton2->isChecked())
        valor = texto + QLatin1Char('%');
    else if (RadioButton3->isChecked())
        valor = QLatin1Char('%') + texto;
    Query->paramByName(kParametro).setAsString(valor);
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    CursorEspera espera;
    bindWordSearch();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    CursorEspera espera;
    const QString campo = DBGrid1->gridModel()->column(column).fieldName;
    const QStringList anterior = Query->sql();
    try {
        Query->setSql(textoOrdenado(Query->sqlText(), campo).split(QLatin1Char('\n')));
        Query->close();
        Query->open();
    } catch (const std::exception&) {
        platform::ui::showMessage(platform::ui::MessageKind::Error,
                                  QStringLiteral("Erro no filtro!"), this);
        Query->setSql(anterior);
        Query->close();
        Query->open();
        throw platform::ui::SilentAbort();
    }
}

void TF_PesquisaGlobal::FormShow() {
    m_menu.Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        bindWordSearch();
    } else {
        DBGrid1->setFocus();
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event) {
    if (!teclaDoMenu(this, event, m_menu))
        QDialog::keyPressEvent(event);
}

bool TF_PesquisaGlobal::eventFilter(QObject* watched, QEvent* event) {
    if (!teclaEnter(event))
        return QDialog::eventFilter(watched, event);
    guarded(this, [this] { Pesquisar2Click(); });
    return true;
}

} // namespace lookup
