#include "ComponentesPesquisa.h"

#include "forms/FlatButton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

namespace lookup {

namespace {
// As the base windows' tool bar buttons.
constexpr int kAlturaBotao = 26;
constexpr int kLarguraBotao = 70;

// The search text's row keys, handed to the grid.
class SetasParaGrade : public QObject {
public:
    SetasParaGrade(QLineEdit* busca, QAbstractItemView* grade) : QObject(busca), m_grade(grade) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_grade)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool linha = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                           key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        if (!linha || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QKeyEvent copia(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(m_grade, &copia);
        return true;
    }

private:
    QPointer<QAbstractItemView> m_grade;
};
} // namespace

void ligaBuscaAGrade(QLineEdit* busca, std::initializer_list<QWidget*> entre,
                     QAbstractItemView* grade) {
    QWidget* anterior = busca;
    for (QWidget* campo : entre) {
        QWidget::setTabOrder(anterior, campo);
        anterior = campo;
    }
    QWidget::setTabOrder(anterior, grade);
    busca->installEventFilter(new SetasParaGrade(busca, grade));
}

QStringList operadoresPesquisa() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

void iniciaDialogo(QDialog* dialog, const QString& name, QObject* owner) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(QStringLiteral("Pesquisa "));
    if (auto* widget = qobject_cast<QWidget*>(owner)) {
        dialog->setParent(widget, dialog->windowFlags() | Qt::Dialog);
        return;
    }
    if (owner)
        QObject::connect(owner, &QObject::destroyed, dialog, [dialog] { delete dialog; });
}

QFrame* criaPainel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

QToolButton* criaBotaoPlano(QWidget* parent, const QString& name, const QString& caption,
                            const QIcon& picture) {
    auto* button = new forms::FlatButton(name, caption, {}, picture, parent);
    button->setFixedSize(std::max(kLarguraBotao, button->sizeHint().width()), kAlturaBotao);
    return button;
}

QAction* criaItemMenu(QMenu* menu, const QString& name, const QString& caption,
                      const QKeySequence& keys) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    menu->addAction(action);
    return action;
}

void usaMenuDeContexto(QWidget* widget, QMenu* menu) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

MenuPrincipal criaMenuPrincipal(QWidget* parent, const QString& pesquisarCaption) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    MenuPrincipal m{menu, nullptr, nullptr, nullptr, nullptr};
    m.Pesquisar1 = criaItemMenu(menu, QStringLiteral("Pesquisar1"), pesquisarCaption,
                                QKeySequence(Qt::Key_F3));
    m.N1 = menu->addSeparator();
    m.N1->setObjectName(QStringLiteral("N1"));
    m.OK1 = criaItemMenu(menu, QStringLiteral("OK1"), QStringLiteral("OK"),
                         QKeySequence(Qt::Key_Return));
    m.Cancela1 = criaItemMenu(menu, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                              QKeySequence(Qt::Key_Escape));
    return m;
}

MenuBusca criaMenuBusca(QWidget* parent, const QString& itemName, const QString& caption) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    return {menu, criaItemMenu(menu, itemName, caption, QKeySequence(Qt::Key_Return))};
}

void empilhaPaineis(QWidget* form, std::initializer_list<QWidget*> paineis, QWidget* preenche) {
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* painel : paineis)
        layout->addWidget(painel, painel == preenche ? 1 : 0);
}

ModoCaixa CamposBusca::modo() const {
    if (RadioMaiuscula->isChecked())
        return ModoCaixa::Maiusculas;
    if (RadioMinuscula->isChecked())
        return ModoCaixa::Minusculas;
    return ModoCaixa::Identico;
}

CondicaoPesquisa CamposBusca::condicao() const {
    return condicaoPesquisa(ComboBox1->currentText(), modo(), ComboBox2->currentText(),
                            Word_Search->text());
}

CamposBusca criaCamposBusca(QWidget* parent, const QStringList& operadores) {
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    CamposBusca c{named(new QComboBox(parent), "ComboBox1"),
                  named(new QComboBox(parent), "ComboBox2"),
                  named(new QLineEdit(parent), "Word_Search"),
                  named(new QRadioButton(QStringLiteral("&Maiúsculas"), parent), "RadioMaiuscula"),
                  named(new QRadioButton(QStringLiteral("Mi&núsculas"), parent), "RadioMinuscula"),
                  named(new QRadioButton(QStringLiteral("&Idêntico"), parent), "RadioIdentico")};
    c.ComboBox1->setAccessibleName(QStringLiteral("Coluna da pesquisa"));
    c.ComboBox2->setAccessibleName(QStringLiteral("Operador da pesquisa"));
    c.Word_Search->setAccessibleName(QStringLiteral("Texto a pesquisar"));
    c.Word_Search->setAccessibleDescription(
        QStringLiteral("Enter localiza; as setas movem a linha da lista"));
    c.ComboBox2->addItems(operadores);
    c.ComboBox1->setMinimumContentsLength(12);
    c.ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c.RadioMaiuscula->setChecked(true);
    return c;
}

bool teclaEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void centraSobreQuemAbriu(QDialog* dialog) {
    const QWidget* janela = QApplication::activeWindow();
    if (!janela || janela == dialog)
        return;
    dialog->ensurePolished();
    QRect quadro(QPoint(), dialog->size());
    quadro.moveCenter(janela->frameGeometry().center());
    if (const QScreen* tela = janela->screen()) {
        const QRect livre = tela->availableGeometry();
        quadro.moveLeft(std::clamp(quadro.left(), livre.left(),
                                   std::max(livre.left(), livre.right() - quadro.width())));
        quadro.moveTop(std::clamp(quadro.top(), livre.top(),
                                  std::max(livre.top(), livre.bottom() - quadro.height())));
    }
    dialog->move(quadro.topLeft());
}

QLabel* legenda(QWidget* parent, const QString& texto, QWidget* campo) {
    auto* rotulo = new QLabel(texto, parent);
    rotulo->setBuddy(campo);
    return rotulo;
}

void dispoeCamposBusca(QWidget* panel, const CamposBusca& campos, QWidget* botao) {
    auto* linha = new QHBoxLayout;
    linha->addWidget(legenda(panel, QStringLiteral("Coluna:"), campos.ComboBox1));
    linha->addWidget(campos.ComboBox1);
    linha->addWidget(legenda(panel, QStringLiteral("Operador:"), campos.ComboBox2));
    linha->addWidget(campos.ComboBox2);
    linha->addWidget(campos.Word_Search, 1);
    if (botao)
        linha->addWidget(botao);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(campos.RadioMaiuscula);
    opcoes->addWidget(campos.RadioMinuscula);
    opcoes->addWidget(campos.RadioIdentico);
    opcoes->addStretch();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(linha);
    layout->addLayout(opcoes);
}

void selecionaItem(QComboBox* combo, int posicao) {
    const int index = posicao - 1;
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void removeItem(QComboBox* combo, int index) {
    const bool wasSelected = combo->currentIndex() == index;
    combo->removeItem(index);
    if (wasSelected)
        combo->setCurrentIndex(-1);
}

} // namespace lookup
