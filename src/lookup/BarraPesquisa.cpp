/*
 * Builds the tool-bar pieces the pick lists share: a caller creates the bar, then buttons and
 * dividers as its children, and last hands these to enfileiraBotoes in the order they should
 * appear.
 */
#include "BarraPesquisa.h"

#include "ComponentesPesquisa.h"
#include "forms/ToolBarPictures.h"

#include <QBoxLayout>
#include <QFrame>
#include <QToolButton>

namespace lookup {

namespace {
// As the base windows' Panel_ToolBar.
constexpr int kAlturaBarra = 37;
} // namespace

QFrame* criaBarraFerramentas(QWidget* dialog) {
    QFrame* barra = criaPainel(dialog, QStringLiteral("Panel_ToolBar"));
    barra->setFixedHeight(kAlturaBarra);
    // A child widget paints no background of its own unless this is set, so the white palette
    // below would not show without it.
    barra->setAutoFillBackground(true);
    barra->setPalette(QPalette(Qt::white));
    return barra;
}

QFrame* criaDivisor(QWidget* parent, const QString& name) {
    QFrame* divisor = criaPainel(parent, name);
    divisor->setFrameShape(QFrame::VLine);
    return divisor;
}

QToolButton* criaBotaoLocaliza(QWidget* parent) {
    QToolButton* botao = criaBotaoPlano(parent, QStringLiteral("B_Localiza"),
                                        QStringLiteral("&Localizar"), forms::pictureLocaliza());
    botao->setToolTip(QStringLiteral("Localiza um registro"));
    botao->setEnabled(false);
    return botao;
}

QToolButton* criaBotaoTabela(QWidget* parent) {
    QToolButton* botao =
        criaBotaoPlano(parent, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    // An explicit hide outlasts the showing of the parent, and a hidden widget takes no room in
    // the layout.
    botao->hide();
    return botao;
}

void enfileiraBotoes(QWidget* bar, std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
}

} // namespace lookup
