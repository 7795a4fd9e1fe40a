#include "U_Preview.h"

#include "FlatButton.h"
#include "GlyphButton.h"
#include "NumEdit.h"
#include "PreviewSearchBar.h"
#include "ToolBarPictures.h"
#include "platform/report/Report.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportLinks.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportSearch.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ExceptionRoute.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

using platform::report::ReportViewer;
using platform::ui::connectGuarded;

namespace {

struct ZoomItem {
    const char* text;
    ReportViewer::ZoomSetting setting;
    int percentage;
};

const ZoomItem kZoomItems[] = {
    {"Largura da Página", ReportViewer::ZoomSetting::PageWidth, 0},
    {"Página Inteira", ReportViewer::ZoomSetting::WholePage, 0},
    {"Tamanho Normal", ReportViewer::ZoomSetting::Percentage, 100},
    {"10%", ReportViewer::ZoomSetting::Percentage, 10},
    {"25%", ReportViewer::ZoomSetting::Percentage, 25},
    {"50%", ReportViewer::ZoomSetting::Percentage, 50},
    {"75%", ReportViewer::ZoomSetting::Percentage, 75},
    {"100%", ReportViewer::ZoomSetting::Percentage, 100},
    {"150%", ReportViewer::ZoomSetting::Percentage, 150},
};
} // namespace

TF_Preview::TF_Preview(QWidget* owner) : QDialog(owner, Qt::Window) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(ToolBar1);
    ppViewer1 = new ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setAccessibleName(QStringLiteral("Página do relatório"));
    layout->addWidget(buildReading(), 1);
    // After the page field in the tab order, before the tool bar's closing stretch.
    PanelLocalizar = new forms::PreviewSearchBar(ppViewer1->pages(), ToolBar1);
    auto* row = static_cast<QBoxLayout*>(ToolBar1->layout());
    row->insertWidget(row->count() - 1, PanelLocalizar);
    L_Status = new QLabel(QStringLiteral("..."), this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    L_Status->setFixedHeight(15);
    layout->addWidget(L_Status);
    buildMenu();
    NumEdit1->installEventFilter(this);
    connectGuarded(ppViewer1, &ReportViewer::pageChanged, this,
                   [this](int) { ppViewer1PageChange(); });
    connectGuarded(ppViewer1, &ReportViewer::statusChanged, this,
                   [this](const QString&) { ppViewer1StatusChange(); });
    connect(PanelLocalizar, &forms::PreviewSearchBar::statusChanged, this,
            [this](const QString&) { showStatus(); });
    connect(&ppViewer1->links(), &platform::report::ReportLinks::statusChanged, this,
            [this](const QString&) { showStatus(); });
    connect(&ppViewer1->links(), &platform::report::ReportLinks::activated, this,
            &TF_Preview::escolheLinha);
    // Ctrl+F anywhere in the window, also from the page field, which keeps its own keys.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("Localizar1"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find);
    connect(find, &QAction::triggered, PanelLocalizar, &forms::PreviewSearchBar::activate);
    teclasDosPaineis();
    setWindowState(Qt::WindowMaximized);
}

// The keyboard's way to the panes: F6 (Shift+F6 back) from the tool bar to the side panel and
// the page; Ctrl+Tab (Ctrl+Shift+Tab) to the side panel's next tab, its contents in focus.
void TF_Preview::teclasDosPaineis() {
    auto* side = findChild<QTabWidget*>(QStringLiteral("PanelEstrutura"));
    const auto tecla = [this](const char* name, const QKeySequence& key, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connectGuarded(action, &QAction::triggered, this, [handler](bool) { handler(); });
    };
    const auto painel = [this, side](int passo) {
        const QList<QWidget*> paineis{NumEdit1, side->currentWidget(), ppViewer1};
        int atual = 0;
        for (int i = 0; i < paineis.size(); ++i)
            if (paineis[i] == focusWidget() || paineis[i]->isAncestorOf(focusWidget()))
                atual = i;
        paineis[(atual + passo + paineis.size()) % paineis.size()]->setFocus(Qt::TabFocusReason);
    };
    const auto aba = [side](int passo) {
        for (int i = 1; i <= side->count(); ++i) {
            const int proxima = (side->currentIndex() + passo * i + side->count()) % side->count();
            if (side->isTabEnabled(proxima)) {
                side->setCurrentIndex(proxima);
                side->currentWidget()->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    };
    tecla("ProximoPainel", QKeySequence(Qt::Key_F6), [painel] { painel(1); });
    tecla("PainelAnterior", QKeySequence(Qt::SHIFT | Qt::Key_F6), [painel] { painel(-1); });
    tecla("ProximaAba", QKeySequence(Qt::CTRL | Qt::Key_Tab), [aba] { aba(1); });
    tecla("AbaAnterior", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [aba] { aba(-1); });
}

void TF_Preview::buildToolBar() {
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(2, 2, 2, 2);
    B_Sair =
        new forms::FlatButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                              QStringLiteral("Fechar a janela"), forms::pictureSair(), ToolBar1);
    B_Imprime = new forms::FlatButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                      QStringLiteral("Imprimir o relatório"),
                                      forms::pictureImprime(), ToolBar1);
    for (QToolButton* button : {B_Sair, B_Imprime}) {
        button->setFixedSize(60, 50);
        row->addWidget(button);
    }
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(); });
    buildPaging();
    row->addWidget(Panel2);
    buildZoom();
    row->addWidget(Panel3);
    row->addStretch(1);
}

QToolButton* TF_Preview::pageButton(const QString& name, const QString& hint,
                                    const QString& glyph) {
    return forms::glyphButton(Panel2, name, hint, glyph);
}

void TF_Preview::buildPaging() {
    Panel2 = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 0, 4, 2);
    SpeedButton3 = pageButton(QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"),
                              QStringLiteral("|◀"));
    SpeedButton4 = pageButton(QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"),
                              QStringLiteral("◀"));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setAlignment(taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAccessibleName(QStringLiteral("Página"));
    NumEdit1->setAccessibleDescription(QStringLiteral("Número da página; Enter vai até ela"));
    NumEdit1->setFixedWidth(60);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    bold.setPixelSize(13); // the page number reads at a glance
    NumEdit1->setFont(bold);
    SpeedButton5 = pageButton(QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"),
                              QStringLiteral("▶"));
    SpeedButton6 = pageButton(QStringLiteral("SpeedButton6"), QStringLiteral("Última página"),
                              QStringLiteral("▶|"));
    for (QWidget* item : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                          static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                          static_cast<QWidget*>(SpeedButton6)})
        row->addWidget(item);
    connectGuarded(SpeedButton3, &QToolButton::clicked, this,
                   [this](bool) { ppViewer1->firstPage(); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this,
                   [this](bool) { ppViewer1->priorPage(); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this,
                   [this](bool) { ppViewer1->nextPage(); });
    connectGuarded(SpeedButton6, &QToolButton::clicked, this,
                   [this](bool) { ppViewer1->lastPage(); });
    connectGuarded(NumEdit1, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(); });
    connectGuarded(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(); });
    connectGuarded(NumEdit1, &TNumEdit::OnKeyDown, this,
                   [this](int& key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(key, shift); });
}

void TF_Preview::buildZoom() {
    Panel3 = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* row = new QHBoxLayout(Panel3);
    row->setContentsMargins(4, 0, 4, 2);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->setAccessibleName(QStringLiteral("Zoom"));
    for (const ZoomItem& item : kZoomItems)
        AdrockComboBox1->addItem(QString::fromUtf8(item.text));
    row->addWidget(AdrockComboBox1);
    connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                   [this](int) { AdrockComboBox1Change(); });
}

void TF_Preview::buildMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const QString& text, const QKeySequence& key,
                             auto handler) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connectGuarded(action, &QAction::triggered, this, [handler](bool) { handler(); });
    };
    item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
         [this] { B_Imprime->click(); });
    PopupMenu1->addSeparator();
    item("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
         [this] { NumEdit1->setFocus(); });
    item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
         [this] { AdrockComboBox1->setFocus(); });
    PopupMenu1->addSeparator();
    item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
         [this] { B_Sair->click(); });
}

void TF_Preview::Execute(platform::report::Report& report) {
    ppViewer1->setReport(&report);
    auto* side = findChild<QTabWidget*>(QStringLiteral("PanelEstrutura"));
    const int chart = side->indexOf(Grafico);
    side->setTabEnabled(chart, Grafico->isAvailable());
    side->setTabToolTip(chart, Grafico->isAvailable()
                                   ? QStringLiteral("Onde o valor se concentra: os maiores "
                                                    "primeiro, com o acumulado em %")
                                   : QStringLiteral("O gráfico acompanha os relatórios resumidos, "
                                                    "não o analítico"));
    exec();
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::guarded(this, [this] { FormShow(); });
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// The page field would take some of the menu's shortcuts as its own (Ctrl+Z as Undo): the menu
// comes first.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : actions()) {
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

void TF_Preview::FormShow() {
    Executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter() {
    if (Executed)
        return;
    ppViewer1->generate();
    Executed = true;
}

void TF_Preview::NumEdit1Exit() {
    bool ok = false;
    const int page = QString::number(NumEdit1->Value(), 'f', 0).toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número de página válido.")
                                     .arg(QString::number(NumEdit1->Value(), 'f', 0))
                                     .toStdString());
    ppViewer1->gotoPage(page);
}

void TF_Preview::scrollVertically(int position) {
    ppViewer1->verticalScrollBar()->setValue(position);
}

void TF_Preview::NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    const bool onlyCtrl = (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageDown:
        if (vertical->value() >= vertical->maximum()) {
            ppViewer1->nextPage();
            scrollVertically(0);
        } else {
            scrollVertically(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_PageUp:
        if (vertical->value() <= 0) {
            ppViewer1->priorPage();
            scrollVertically(vertical->maximum());
        } else {
            scrollVertically(vertical->value() - 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_Home:
        if (onlyCtrl)
            ppViewer1->firstPage();
        else
            scrollVertically(0);
        break;
    case Qt::Key_End:
        if (onlyCtrl)
            ppViewer1->lastPage();
        else
            scrollVertically(vertical->maximum());
        break;
    case Qt::Key_Down:
        scrollVertically(vertical->value() + vertical->singleStep());
        break;
    case Qt::Key_Up:
        scrollVertically(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange() {
    NumEdit1->setValue(ppViewer1->currentPage());
}

void TF_Preview::ppViewer1StatusChange() {
    showStatus();
}

// The viewer's status, what choosing the line under the pointer does, then the search's
// ("Localizar: 3 de 17") while there is one.
void TF_Preview::showStatus() {
    QStringList parts{ppViewer1->status()};
    if (const QString linha = ppViewer1->links().status(); !linha.isEmpty())
        parts << linha;
    if (const QString search = PanelLocalizar->search().status(); !search.isEmpty())
        parts << QStringLiteral("Localizar: ") + search;
    L_Status->setText(parts.join(QStringLiteral("   |   ")));
}

// The outline and the page pictures beside the page, in a splitter the user can move.
QWidget* TF_Preview::buildReading() {
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("SplitterLeitura"));
    auto* side = new QTabWidget(splitter);
    side->setObjectName(QStringLiteral("PanelEstrutura"));
    side->setFocusPolicy(Qt::NoFocus);
    side->tabBar()->setFocusPolicy(Qt::TabFocus);
    side->tabBar()->setAccessibleName(QStringLiteral("Painéis (Ctrl+Tab)"));
    Estrutura = new platform::report::ReportOutline(ppViewer1->pages(), side);
    Miniaturas = new platform::report::ReportThumbnails(ppViewer1->pages(), side);
    side->addTab(Estrutura, QStringLiteral("Estrutura"));
    side->addTab(Miniaturas, QStringLiteral("Miniaturas"));
    Grafico = new platform::report::ReportChart(ppViewer1->pages(), side);
    side->addTab(Grafico, QStringLiteral("Gráfico"));
    connect(side, &QTabWidget::currentChanged, this, [this, side](int) {
        if (side->currentWidget() == Grafico)
            showChartTab();
    });
    splitter->addWidget(side);
    splitter->addWidget(ppViewer1);
    splitter->setStretchFactor(1, 1);
    // Every tab's title in view; the page takes the rest.
    splitter->setSizes({std::max(180, side->tabBar()->sizeHint().width() + 4), 10000});
    side->setMinimumWidth(140);
    return splitter;
}

// A chart needs more room than the outline: the panel widens to it, the page keeps the rest.
void TF_Preview::showChartTab() {
    auto* splitter = findChild<QSplitter*>(QStringLiteral("SplitterLeitura"));
    const QList<int> sizes = splitter->sizes();
    const int wanted = std::min(460, (sizes[0] + sizes[1]) / 2);
    if (sizes[0] < wanted)
        splitter->setSizes({wanted, sizes[0] + sizes[1] - wanted});
}

void TF_Preview::AdrockComboBox1Change() {
    const int index = AdrockComboBox1->currentIndex();
    if (index >= 0) {
        const ZoomItem& item = kZoomItems[index];
        if (item.setting == ReportViewer::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(item.percentage);
        else
            ppViewer1->setZoomSetting(item.setting);
    }
    NumEdit1->setFocus();
}

// Errors go to the error window, as from any control of the window: a host has nobody to
// catch them.
bool TF_Preview::abreLinha(const QString& texto) {
    bool aberta = false;
    platform::ui::guarded(this, [&] {
        if (!Executed)
            NumEdit1Enter();
        aberta = ppViewer1->links().find(texto) && ppViewer1->links().activateCurrent();
    });
    return aberta;
}

bool TF_Preview::gravaArquivo(const QString& arquivo) {
    bool gravado = false;
    platform::ui::guarded(this, [&] {
        if (!Executed)
            NumEdit1Enter();
        // The file is generated anew: the viewer's own generation must not be reading the rows.
        ppViewer1->pages().generateUpTo(INT_MAX);
        if (!ppViewer1->isFinished() || !ppViewer1->report())
            return;
        ppViewer1->report()->printToFile(arquivo);
        gravado = true;
    });
    return gravado;
}

void TF_Preview::escolheLinha(const QVariantMap& chaves) {
    emit linhaEscolhida(chaves);
}

void TF_Preview::B_ImprimeClick() {
    ppViewer1->print();
}

void TF_Preview::B_SairClick() {
    close();
}
