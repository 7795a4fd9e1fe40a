#include "TF_FiltrosSalvos.h"

#include "platform/db/DateFormat.h"
#include "platform/ui/ExceptionRoute.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::connectGuarded;

namespace {

QString datas(const std::pair<QDate, QDate>& periodo) {
    const QString formato = platform::db::dateFormat();
    return QStringLiteral("%1 a %2").arg(periodo.first.toString(formato),
                                         periodo.second.toString(formato));
}

// "Consumo de dezembro — Mês anterior (compartilhado)"
QString descricao(const FiltroSalvo& filtro) {
    QString texto = filtro.nome + QStringLiteral(" — ") +
                    (filtro.periodo == PeriodoRelativo::Fixo ? datas({filtro.inicio, filtro.fim})
                                                             : periodo::nome(filtro.periodo));
    if (filtro.compartilhado)
        texto += QStringLiteral(" (compartilhado)");
    return texto;
}

QPushButton* botao(QWidget* owner, const char* name, const QString& caption,
                   const QString& descricao) {
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleDescription(descricao);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TF_FiltrosSalvos::TF_FiltrosSalvos(QWidget* owner, FiltrosSalvos& filtros, Atual atual,
                                   Aplica aplica, const QDate& hoje)
    : QDialog(owner), m_filtros(filtros), m_atual(std::move(atual)), m_aplica(std::move(aplica)),
      m_hoje(hoje) {
    setObjectName(QStringLiteral("F_FiltrosSalvos"));
    setWindowTitle(QStringLiteral("Filtros Salvos"));
    auto* rotulo = new QLabel(QStringLiteral("&Filtros salvos:"), this);
    ListaFiltros = new QListWidget(this);
    ListaFiltros->setObjectName(QStringLiteral("ListaFiltros"));
    ListaFiltros->setAccessibleName(QStringLiteral("Filtros salvos"));
    rotulo->setBuddy(ListaFiltros);
    B_Aplicar = botao(this, "B_Aplicar", QStringLiteral("&Aplicar"),
                      QStringLiteral("Preenche a janela do relatório com o filtro escolhido"));
    B_Aplicar->setDefault(true);
    B_Salvar = botao(this, "B_Salvar", QStringLiteral("&Salvar filtros atuais..."),
                     QStringLiteral("Salva os filtros da janela do relatório com um nome"));
    B_Renomear = botao(this, "B_Renomear", QStringLiteral("&Renomear..."),
                       QStringLiteral("Muda o nome do filtro escolhido"));
    B_Excluir = botao(this, "B_Excluir", QStringLiteral("&Excluir"),
                      QStringLiteral("Exclui o filtro escolhido"));
    B_Fechar = botao(this, "B_Fechar", QStringLiteral("Fe&char"), QStringLiteral("Fecha a janela"));

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {B_Aplicar, B_Salvar, B_Renomear, B_Excluir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(B_Fechar);
    auto* lista = new QVBoxLayout;
    lista->addWidget(rotulo);
    lista->addWidget(ListaFiltros);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lista, 1);
    layout->addLayout(botoes);
    resize(520, 300);

    connectGuarded(B_Aplicar, &QPushButton::clicked, this, [this](bool) { B_AplicarClick(); });
    connectGuarded(B_Salvar, &QPushButton::clicked, this, [this](bool) { B_SalvarClick(); });
    connectGuarded(B_Renomear, &QPushButton::clicked, this, [this](bool) { B_RenomearClick(); });
    connectGuarded(B_Excluir, &QPushButton::clicked, this, [this](bool) { B_ExcluirClick(); });
    connect(B_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(ListaFiltros, &QListWidget::itemActivated, this,
                   [this](QListWidgetItem*) { B_AplicarClick(); });
    connect(ListaFiltros, &QListWidget::currentRowChanged, this, [this](int) { habilita(); });
    recarrega();
}

void TF_FiltrosSalvos::recarrega(const QString& escolher) {
    ListaFiltros->clear();
    for (const FiltroSalvo& filtro : m_filtros.lista()) {
        auto* item = new QListWidgetItem(descricao(filtro), ListaFiltros);
        item->setData(Qt::UserRole, filtro.nome);
        if (filtro.nome == escolher || ListaFiltros->count() == 1)
            ListaFiltros->setCurrentItem(item);
    }
    habilita();
}

QString TF_FiltrosSalvos::escolhido() const {
    const QListWidgetItem* item = ListaFiltros->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TF_FiltrosSalvos::habilita() {
    const bool algum = !escolhido().isEmpty();
    for (QPushButton* b : {B_Aplicar, B_Renomear, B_Excluir})
        b->setEnabled(algum);
}

void TF_FiltrosSalvos::B_AplicarClick() {
    const QString nome = escolhido();
    if (nome.isEmpty())
        return;
    m_aplica(m_filtros.filtro(nome));
    accept();
}

void TF_FiltrosSalvos::B_SalvarClick() {
    TF_SalvarFiltro dialogo(this, m_atual(), m_hoje);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const FiltroSalvo filtro = dialogo.filtro();
    m_filtros.salva(filtro, dialogo.substitui());
    recarrega(filtro.nome.trimmed());
}

void TF_FiltrosSalvos::B_RenomearClick() {
    const QString nome = escolhido();
    if (nome.isEmpty())
        return;
    bool ok = false;
    const QString novo =
        QInputDialog::getText(this, QStringLiteral("Renomear filtro"), QStringLiteral("Novo nome:"),
                              QLineEdit::Normal, nome, &ok);
    if (!ok)
        return;
    m_filtros.renomeia(nome, novo);
    recarrega(novo.trimmed());
}

void TF_FiltrosSalvos::B_ExcluirClick() {
    const QString nome = escolhido();
    if (nome.isEmpty())
        return;
    m_filtros.exclui(nome);
    recarrega();
}

TF_SalvarFiltro::TF_SalvarFiltro(QWidget* owner, const FiltroSalvo& atual, const QDate& hoje)
    : QDialog(owner), m_atual(atual) {
    setObjectName(QStringLiteral("F_SalvarFiltro"));
    setWindowTitle(QStringLiteral("Salvar Filtros"));
    EditNome = new QLineEdit(this);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditNome->setAccessibleName(QStringLiteral("Nome do filtro"));
    EditNome->setMaxLength(80);
    CbPeriodo = new QComboBox(this);
    CbPeriodo->setObjectName(QStringLiteral("CbPeriodo"));
    CbPeriodo->setAccessibleName(QStringLiteral("Período salvo como"));
    for (const PeriodoRelativo kind : periodo::todos()) {
        const auto dias = kind == PeriodoRelativo::Fixo ? std::pair(atual.inicio, atual.fim)
                                                        : periodo::resolve(kind, hoje);
        CbPeriodo->addItem(QStringLiteral("%1 (hoje: %2)").arg(periodo::nome(kind), datas(dias)),
                           static_cast<int>(kind));
    }
    CkCompartilhado =
        new QCheckBox(QStringLiteral("&Compartilhar com os outros usuários do banco"), this);
    CkCompartilhado->setObjectName(QStringLiteral("CkCompartilhado"));
    CkSubstitui = new QCheckBox(QStringLiteral("S&ubstituir o filtro de mesmo nome"), this);
    CkSubstitui->setObjectName(QStringLiteral("CkSubstitui"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Nome:"), EditNome);
    form->addRow(QStringLiteral("&Período:"), CbPeriodo);
    form->addRow(CkCompartilhado);
    form->addRow(CkSubstitui);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Salvar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(botoes);
}

FiltroSalvo TF_SalvarFiltro::filtro() const {
    FiltroSalvo filtro = m_atual;
    filtro.nome = EditNome->text();
    filtro.periodo = static_cast<PeriodoRelativo>(CbPeriodo->currentData().toInt());
    filtro.compartilhado = CkCompartilhado->isChecked();
    return filtro;
}

bool TF_SalvarFiltro::substitui() const {
    return CkSubstitui->isChecked();
}
