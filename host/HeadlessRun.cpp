#include "HeadlessRun.h"

#include "CommitWatch.h"
#include "MessageCatcher.h"
#include "OptionValue.h"
#include "PageProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

template <typename T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("Controle não encontrado na janela: ") + name);
    return found;
}

// Types the text as a user would: focus in, text, focus out, so that the field's exit handler
// runs (it fetches descriptions and enables the controls that depend on the field).
void setText(QWidget* window, const char* name, const QString& text) {
    QWidget* widget = child<QWidget>(window, name);
    QWidget* field = widget;
    if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        date->setDate(QDate::fromString(text, QStringLiteral("dd/MM/yyyy")));
        return;
    }
    if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget) &&
        !qobject_cast<QTextEdit*>(widget))
        field = widget->findChild<QLineEdit*>();
    if (!field)
        return;
    field->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        memo->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->setPlainText(text);
    field->clearFocus();
}

void setChecked(QWidget* window, const char* name, bool checked) {
    auto* box = child<QAbstractButton>(window, name);
    if (box->isEnabled() && box->isChecked() != checked)
        box->click();
}

// The items of a radio group in their order on the screen.
void chooseItem(QWidget* window, const char* name, int index) {
    QList<QRadioButton*> items = child<QWidget>(window, name)->findChildren<QRadioButton*>();
    std::sort(items.begin(), items.end(), [](QRadioButton* a, QRadioButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    if (index < 0 || index >= items.size())
        throw std::runtime_error(std::string("Opção inexistente em ") + name);
    if (!items[index]->isChecked())
        items[index]->click();
}

void chooseCompany(QWidget* window, int empresa) {
    auto* combo = child<QComboBox>(window, "lcb_Empresa");
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toInt() == empresa) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    throw std::runtime_error("Empresa " + std::to_string(empresa) + " não está na lista.");
}

QString fieldText(QWidget* window, const char* name) {
    QWidget* widget = child<QWidget>(window, name);
    if (auto* date = qobject_cast<QDateEdit*>(widget))
        return date->date().toString(QStringLiteral("dd/MM/yyyy"));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(',');
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit)
        edit = widget->findChild<QLineEdit*>();
    return edit ? edit->text() : QString();
}

QString checkText(QWidget* window, const char* name) {
    return child<QAbstractButton>(window, name)->isChecked() ? QStringLiteral("S")
                                                             : QStringLiteral("N");
}

int chosenItem(QWidget* window, const char* name) {
    QList<QRadioButton*> items = child<QWidget>(window, name)->findChildren<QRadioButton*>();
    std::sort(items.begin(), items.end(), [](QRadioButton* a, QRadioButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

// What the window's controls hold, read back from them: proof that each option reached its
// control before the run.
QString controlState(QWidget* window) {
    const auto* combo = child<QComboBox>(window, "lcb_Empresa");
    return QStringLiteral("empresa=%1 inicio=%2 fim=%3 familia=%4 grupo=%5 material=%6 "
                          "almoxarifado=%7 objetos=%8 filhos=%9 resumo=%10 segundo-nivel=%11 "
                          "materiais=%12 detalhes=%13 valor=%14 estoque=%15 "
                          "aplicacao-materiais=%16 aplicacao-servicos=%17")
        .arg(combo->currentData().toString(), fieldText(window, "cxDateEdit1"),
             fieldText(window, "cxDateEdit2"), fieldText(window, "NumEdit3"),
             fieldText(window, "NumEdit4"), fieldText(window, "NumEdit1"),
             fieldText(window, "NumEdit2"), fieldText(window, "Memo1"),
             checkText(window, "ckObjetosFilhos"))
        .arg(QLatin1String(chosenItem(window, "group_opcao") == 1 ? "objeto" : "familia"))
        .arg(checkText(window, "cbFamilia"), checkText(window, "cbMaterial"),
             checkText(window, "CbDetalhe"))
        .arg(QLatin1String(chosenItem(window, "rgp_Valor") == 1 ? "ultima-compra" : "custo-medio"))
        .arg(checkText(window, "ckEstoque"), checkText(window, "ckMateriais"),
             checkText(window, "ckServico"));
}

// Runs action on the first modal window that is wanted, once it has opened; stop ends the
// waiting.
void whenModal(const std::shared_ptr<bool>& stop, const std::function<bool(QWidget*)>& wanted,
               const std::function<void(QWidget*)>& action) {
    QTimer::singleShot(50, [stop, wanted, action] {
        if (*stop)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && wanted(modal))
            action(modal);
        else
            whenModal(stop, wanted, action);
    });
}

bool isPreview(QWidget* window) {
    return window->inherits("TF_Preview");
}

// The preview's entry points for hosts (the module's types are not the host's).
bool invoke(QWidget* preview, const char* method, const QString& argument) {
    bool done = false;
    QMetaObject::invokeMethod(preview, method, Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                              Q_ARG(QString, argument));
    return done;
}

// --comparar anterior | ano-anterior | DD/MM/AAAA:DD/MM/AAAA
void lerComparacao(const QCommandLineParser& parser, HeadlessRun::Filters& f) {
    if (!parser.isSet(QStringLiteral("comparar")))
        return;
    const QString valor = parser.value(QStringLiteral("comparar")).trimmed();
    if (valor.compare(QLatin1String("anterior"), Qt::CaseInsensitive) == 0) {
        f.comparar = 1;
        return;
    }
    if (valor.compare(QLatin1String("ano-anterior"), Qt::CaseInsensitive) == 0) {
        f.comparar = 2;
        return;
    }
    const QStringList datas = valor.split(u':');
    const auto valida = [](const QString& texto) {
        return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid();
    };
    if (datas.size() != 2 || !valida(datas[0]) || !valida(datas[1]))
        throw UsageError(QStringLiteral("A opção --comparar recebe 'anterior', 'ano-anterior' ou "
                                        "DD/MM/AAAA:DD/MM/AAAA, não \"%1\".")
                             .arg(valor));
    f.comparar = 3;
    f.comparacaoInicio = datas[0];
    f.comparacaoFim = datas[1];
}

// --mensal N: 1 to 12 months ending with the final date, the comparison's box's to choose.
void lerMensal(const QCommandLineParser& parser, HeadlessRun::Filters& f) {
    if (parser.isSet(QStringLiteral("mensal-quantidade")) &&
        !parser.isSet(QStringLiteral("mensal")))
        throw UsageError(QStringLiteral("A opção --mensal-quantidade só vale com --mensal."));
    if (!parser.isSet(QStringLiteral("mensal")))
        return;
    bool ok = false;
    const QString valor = parser.value(QStringLiteral("mensal")).trimmed();
    f.mensal = valor.toInt(&ok);
    if (!ok || f.mensal < 1 || f.mensal > 12)
        throw UsageError(
            QStringLiteral("A opção --mensal recebe de 1 a 12 meses, não \"%1\".").arg(valor));
    for (const char* name : {"inicio", "comparar"})
        if (parser.isSet(QString::fromLatin1(name)))
            throw UsageError(QStringLiteral("A opção --%1 não se combina com --mensal: o período "
                                            "são os meses que terminam na data final.")
                                 .arg(QLatin1String(name)));
    f.mensalQuantidade = parser.isSet(QStringLiteral("mensal-quantidade"));
}

// The first day of the n-th month back from the final date, the window's own final date
// included (a saved set brings its own).
void iniciaMeses(QWidget* window, int n) {
    const QDate fim = QDate::fromString(child<QLineEdit>(window, "cxDateEdit2")->text().trimmed(),
                                        QStringLiteral("dd/MM/yyyy"));
    if (fim.isValid())
        setText(window, "cxDateEdit1",
                dateText(QDate(fim.year(), fim.month(), 1).addMonths(1 - n)));
}

} // namespace

void HeadlessRun::addOptions(QCommandLineParser& parser) {
    const auto option = [&parser](const char* name, const char* help, const char* value = nullptr) {
        if (value)
            parser.addOption(
                {QString::fromLatin1(name), QString::fromUtf8(help), QString::fromLatin1(value)});
        else
            parser.addOption({QString::fromLatin1(name), QString::fromUtf8(help)});
    };
    option("pdf",
           "Sem janela: imprime o relatório no arquivo PDF indicado. Sem tela, o padrão é "
           "consumo-por-objeto-de-custo.pdf na pasta do banco (--db).",
           "ARQUIVO");
    option("xlsx", "Sem janela: grava o relatório na planilha XLSX indicada (em vez do PDF).",
           "ARQUIVO");
    option("csv",
           "Sem janela: grava as linhas do relatório no arquivo CSV indicado (em vez do PDF): "
           "UTF-8, campos separados por ';', vírgula decimal.",
           "ARQUIVO");
    option("empresa", "Código da empresa (0 = todas).", "N");
    option("inicio",
           "Data inicial (dd/mm/aaaa; padrão: o primeiro dia dos dados; com --comparar "
           "ano-anterior, o ano que termina na data final).",
           "DATA");
    option("fim", "Data final (dd/mm/aaaa; padrão: o último dia dos dados).", "DATA");
    option("familia", "Código da família (0 = todas).", "N");
    option("grupo", "Código do grupo (0 = todos).", "N");
    option("material", "Código do material (0 = todos).", "N");
    option("almoxarifado", "Código do almoxarifado (0 = todos).", "N");
    option("objetos", "Códigos dos objetos de custo separados por vírgula.", "LISTA");
    option("sem-filhos", "Não incluir os objetos de custo filhos.");
    option("resumo", "Resumo por 'familia' (padrão) ou por 'objeto'.", "TIPO");
    option("segundo-nivel", "Exibe o segundo agrupamento (objeto de custo ou família).");
    option("materiais", "Exibe os materiais.");
    option("detalhes", "Relatório analítico (documentos).");
    option("ultima-compra", "Valoriza pela última compra em vez do custo médio.");
    option("itens", "Itens: estoque,materiais,servicos (padrão: os três).", "LISTA");
    option("abrir-linha",
           "Sem janela: abre os lançamentos da primeira linha do resumo cujo texto contém TEXTO "
           "(como um duplo clique na visualização) e grava essa listagem no arquivo de --pdf, "
           "--xlsx ou --csv; ex.: --abrir-linha \"4 - \" abre a família 4.",
           "TEXTO");
    option("filtro-salvo",
           "Sem janela: aplica os filtros salvos com esse nome pelo usuário do banco (em vez das "
           "opções de filtro) e grava o relatório no arquivo de --pdf, --xlsx ou --csv.",
           "NOME");
    option("comparar",
           "Compara o resumo com outro período: 'anterior' (o mesmo número de dias logo antes), "
           "'ano-anterior' (os mesmos dias um ano antes) ou DD/MM/AAAA:DD/MM/AAAA.",
           "PERIODO");
    option("mensal",
           "Resumo mês a mês: os N meses (1 a 12) que terminam na data final (--fim, o último dia "
           "dos dados ou o do filtro salvo), um mês por coluna e o total.",
           "N");
    option("mensal-quantidade", "Com --mensal: cada mês mostra a quantidade e o valor.");
    option("hoje",
           "O dia em que o período relativo de --filtro-salvo é calculado (dd/mm/aaaa; padrão: "
           "hoje).",
           "DATA");
}

namespace {
// A device or a pipe is refused by the writer as it is: its name gains no suffix, which would
// make a file of another name beside it (/dev/full.csv).
QString withSuffix(const QString& target, const char* format) {
    const QString suffix = QLatin1Char('.') + QLatin1String(format);
    const QFileInfo info(target);
    if (target.endsWith(suffix, Qt::CaseInsensitive) || (info.exists() && !info.isFile()))
        return target;
    return target + suffix;
}

// The items of --itens, each one of the three.
QStringList itemsOf(const QString& value) {
    static const QStringList known{QStringLiteral("estoque"), QStringLiteral("materiais"),
                                   QStringLiteral("servicos")};
    QStringList items;
    for (const QString& item : value.split(QLatin1Char(','))) {
        const QString name = item.trimmed().toLower();
        if (!known.contains(name))
            throw UsageError(QStringLiteral("Valor inválido para --itens: \"%1\" (use estoque, "
                                            "materiais e servicos, separados por vírgula).")
                                 .arg(value));
        items << name;
    }
    return items;
}

// A saved set brings its own filters: a filter option beside it would be silently lost.
void recusaFiltrosJuntoDoSalvo(const QCommandLineParser& parser) {
    for (const char* name : {"empresa", "inicio", "fim", "familia", "grupo", "material",
                             "almoxarifado", "objetos", "sem-filhos", "resumo", "segundo-nivel",
                             "materiais", "detalhes", "ultima-compra", "itens"})
        if (parser.isSet(QString::fromLatin1(name)))
            throw UsageError(QStringLiteral("A opção --%1 não se combina com --filtro-salvo: o "
                                            "filtro salvo traz os seus próprios filtros.")
                                 .arg(QLatin1String(name)));
}

} // namespace

HeadlessRun::Filters HeadlessRun::fromOptions(const QCommandLineParser& parser) {
    Filters f;
    f.outputFile = parser.value(QStringLiteral("pdf"));
    // The printer writes a spreadsheet for a name ending in .xlsx, rows for one in .csv.
    for (const char* format : {"xlsx", "csv"})
        if (parser.isSet(QString::fromLatin1(format)))
            f.outputFile = withSuffix(parser.value(QString::fromLatin1(format)), format);
    f.empresa = OptionValue::code(parser, QStringLiteral("empresa"));
    f.inicio = OptionValue::date(parser, QStringLiteral("inicio"));
    f.fim = OptionValue::date(parser, QStringLiteral("fim"));
    f.familia = OptionValue::code(parser, QStringLiteral("familia"));
    f.grupo = OptionValue::code(parser, QStringLiteral("grupo"));
    f.material = OptionValue::code(parser, QStringLiteral("material"));
    f.almoxarifado = OptionValue::code(parser, QStringLiteral("almoxarifado"));
    f.objetos = parser.value(QStringLiteral("objetos")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    f.filhos = !parser.isSet(QStringLiteral("sem-filhos"));
    f.resumo = OptionValue::choice(parser, QStringLiteral("resumo"),
                                   {QStringLiteral("familia"), QStringLiteral("objeto")}, 0);
    f.segundoNivel = parser.isSet(QStringLiteral("segundo-nivel"));
    f.materiais = parser.isSet(QStringLiteral("materiais"));
    f.detalhes = parser.isSet(QStringLiteral("detalhes"));
    f.valor = parser.isSet(QStringLiteral("ultima-compra")) ? 1 : 0;
    if (parser.isSet(QStringLiteral("itens"))) {
        const QStringList itens = itemsOf(parser.value(QStringLiteral("itens")));
        f.estoque = itens.contains(QStringLiteral("estoque"));
        f.aplicacaoMateriais = itens.contains(QStringLiteral("materiais"));
        f.aplicacaoServicos = itens.contains(QStringLiteral("servicos"));
    }
    f.linha = parser.value(QStringLiteral("abrir-linha"));
    if (parser.isSet(QStringLiteral("abrir-linha")) && f.linha.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Valor inválido para --abrir-linha: \"%1\" (informe parte "
                                        "do texto de uma linha do resumo, ex.: \"4 - \").")
                             .arg(f.linha));
    f.filtroSalvo = parser.value(QStringLiteral("filtro-salvo")).trimmed();
    if (parser.isSet(QStringLiteral("filtro-salvo"))) {
        if (f.filtroSalvo.isEmpty())
            throw UsageError(
                QStringLiteral("A opção --filtro-salvo precisa do nome de um filtro."));
        recusaFiltrosJuntoDoSalvo(parser);
    }
    lerComparacao(parser, f);
    lerMensal(parser, f);
    const QString hoje = OptionValue::date(parser, QStringLiteral("hoje"));
    f.hoje = hoje.isEmpty() ? QDate::currentDate()
                            : QDate::fromString(hoje, QStringLiteral("dd/MM/yyyy"));
    return f;
}

// Messages while the window opens are the catcher's; this waits for the window itself.
void HeadlessRun::arm() {
    QTimer::singleShot(50, [this] {
        QWidget* window = QApplication::activeModalWidget();
        if (window && window->inherits("TF_RConsumoObjetoCusto"))
            drive(window);
        else
            arm();
    });
}

void HeadlessRun::fill(QWidget* window) const {
    QApplication::setActiveWindow(window);
    if (!m_filters.filtroSalvo.isEmpty()) {
        QMetaObject::invokeMethod(window, "aplicaFiltroSalvo", Qt::DirectConnection,
                                  Q_ARG(QString, m_filters.filtroSalvo),
                                  Q_ARG(QDate, m_filters.hoje));
        // The set's own "Comparar com" holds unless the command line names another.
        if (m_filters.comparar > 0 || m_filters.mensal > 0)
            fillComparison(window);
        return;
    }
    chooseCompany(window, m_filters.empresa);
    setText(window, "cxDateEdit1", m_filters.inicio);
    setText(window, "cxDateEdit2", m_filters.fim);
    setText(window, "NumEdit3", QString::number(m_filters.familia));
    setText(window, "NumEdit4", QString::number(m_filters.grupo));
    setText(window, "NumEdit1", QString::number(m_filters.material));
    setText(window, "NumEdit2", QString::number(m_filters.almoxarifado));
    setText(window, "Memo1", m_filters.objetos.join(QLatin1Char('\n')));
    setChecked(window, "CbDetalhe", false);
    setChecked(window, "ckObjetosFilhos", m_filters.filhos);
    chooseItem(window, "group_opcao", m_filters.resumo);
    setChecked(window, "cbFamilia", m_filters.segundoNivel);
    setChecked(window, "cbMaterial", m_filters.materiais);
    setChecked(window, "CbDetalhe", m_filters.detalhes);
    chooseItem(window, "rgp_Valor", m_filters.valor);
    setChecked(window, "ckEstoque", m_filters.estoque);
    setChecked(window, "ckMateriais", m_filters.aplicacaoMateriais);
    setChecked(window, "ckServico", m_filters.aplicacaoServicos);
    fillComparison(window);
}

void HeadlessRun::fillComparison(QWidget* window) const {
    // "Mês a mês: valor" and "Mês a mês: quantidade e valor" follow the comparisons.
    const int mensal = m_filters.mensalQuantidade ? 5 : 4;
    child<QComboBox>(window, "cbComparar")
        ->setCurrentIndex(m_filters.mensal > 0 ? mensal : m_filters.comparar);
    if (m_filters.comparar == 3) {
        setText(window, "cxDateComparacao1", m_filters.comparacaoInicio);
        setText(window, "cxDateComparacao2", m_filters.comparacaoFim);
    }
    if (m_filters.mensal > 0)
        iniciaMeses(window, m_filters.mensal);
}

void HeadlessRun::setPeriod(const QDate& first, const QDate& last) {
    if (m_filters.fim.isEmpty())
        m_filters.fim = dateText(last);
    if (!m_filters.inicio.isEmpty())
        return;
    // Against the year before, the period is the year ending on the final day: the data's own
    // span (a year and a day in the demo) would share its first day with the comparison.
    const QDate fim = QDate::fromString(m_filters.fim, QStringLiteral("dd/MM/yyyy"));
    m_filters.inicio =
        dateText(m_filters.comparar == 2 && fim.isValid() ? fim.addYears(-1).addDays(1) : first);
}

QString HeadlessRun::refusal() const {
    return m_messages.first().isEmpty() ? m_refusal : m_messages.first();
}

void HeadlessRun::drive(QWidget* window) {
    PageProgress progress;
    CommitWatch commit(m_filters.outputFile);
    try {
        fill(window);
        std::fprintf(stderr, "Filtros: %s\n", controlState(window).toLocal8Bit().constData());
        qputenv("KORVA_PRINT_TO_FILE", QFile::encodeName(m_filters.outputFile));
        progress.follow(window);
        commit.follow(window);
        std::fprintf(stderr, "Consultando o consumo de %s a %s...\n",
                     fieldText(window, "cxDateEdit1").toLocal8Bit().constData(),
                     fieldText(window, "cxDateEdit2").toLocal8Bit().constData());
        if (m_filters.linha.isEmpty())
            child<QAbstractButton>(window, "B_Imprime")->click();
        else
            openLine(window);
        progress.finish();
        if (!commit.committed() && m_refusal.isEmpty())
            m_refusal =
                QStringLiteral("a janela não gravou o arquivo %1.").arg(m_filters.outputFile);
    } catch (const std::exception& e) {
        m_refusal = QString::fromUtf8(e.what());
    }
    m_ran = true;
    window->close();
}

// The summary opens in its preview; the listing of the line opens over it, is written to the
// file and closed, and then the summary's preview.
void HeadlessRun::openLine(QWidget* window) {
    const auto stop = std::make_shared<bool>(false);
    QPointer<QWidget> summary;
    bool found = false;
    whenModal(stop, isPreview, [&](QWidget* preview) {
        summary = preview;
        whenModal(
            stop, [&](QWidget* other) { return isPreview(other) && other != summary; },
            [this](QWidget* listing) {
                invoke(listing, "gravaArquivo", m_filters.outputFile);
                listing->close();
            });
        std::fprintf(stderr, "Abrindo a primeira linha com \"%s\"...\n",
                     m_filters.linha.toLocal8Bit().constData());
        found = invoke(preview, "abreLinha", m_filters.linha);
        preview->close();
    });
    child<QAbstractButton>(window, "B_Visualiza")->click();
    *stop = true;
    if (summary && !found)
        m_refusal = QStringLiteral("nenhuma linha do resumo contém \"%1\".").arg(m_filters.linha);
}
