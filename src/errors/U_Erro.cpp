#include "U_Erro.h"

#include "ErroPictures.h"
#include "OnlineAccounting.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolButton>
#include <QtDebug>
#include <algorithm>

using platform::ui::connectGuarded;

TF_Erro* F_Erro = nullptr;

namespace {
constexpr QColor kNavy(0, 0, 128);

// Line breaks of any origin as the memo keeps them.
QString withNewLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

TF_Erro::TF_Erro(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), Image1(new QLabel(this)),
      Image2(new QLabel(this)), Memo1(new QPlainTextEdit(this)),
      SpeedButton1(new QToolButton(this)), PopupMenu1(new QMenu(this)),
      Copiarinformaestcnicas1(new QAction(QStringLiteral("Copiar informações técnicas"), this)),
      Fechar1(new QAction(QStringLiteral("Fechar"), this)) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    createComponents();

    connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                   [this](bool) { SpeedButton1Click(SpeedButton1); });
    connectGuarded(Fechar1, &QAction::triggered, this,
                   [this](bool) { SpeedButton1Click(Fechar1); });
    connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                   [this](bool) { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::createComponents() {
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(errors::messageBackground());

    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(18, 42, 53, 57);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setPixmap(errors::messageIcon());

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Mensagem"));
    Memo1->setAccessibleDescription(
        QStringLiteral("Shift+F10 ou a tecla Menu: copiar as informações técnicas"));
    Memo1->setGeometry(84, 42, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, kNavy);
    memo.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memo);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(377, 170, 88, 28);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette button = SpeedButton1->palette();
    button.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(button);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    // The window holds the actions too, so that Enter closes it wherever the focus is.
    addAction(Fechar1);
}

void TF_Erro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    platform::ui::centreOnScreen(*this);
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    enqueue({platform::ui::errorText(E)});
    presentPending();
}

void TF_Erro::enqueue(const Pending& error, bool first) {
    // An error that repeats while the window is showing is shown once.
    if (std::find(m_pending.begin(), m_pending.end(), error) != m_pending.end())
        return;
    if (first)
        m_pending.push_front(error);
    else
        m_pending.push_back(error);
}

bool TF_Erro::canPresent(const Pending& error) const {
    if (m_showing)
        return false;
    // An accounting failure while the listing is open waits: a second listing would clear the
    // server's records under the first.
    return !(m_listing && error.mayBeAccounting && errors::isAccountingFailure(error.message));
}

void TF_Erro::presentPending() {
    for (;;) {
        const auto next = std::find_if(m_pending.begin(), m_pending.end(),
                                       [this](const Pending& error) { return canPresent(error); });
        if (next == m_pending.end())
            return;
        const Pending error = *next;
        m_pending.erase(next);
        present(error);
    }
}

void TF_Erro::present(const Pending& error) {
    if (!error.mayBeAccounting || !errors::isAccountingFailure(error.message)) {
        showMessage(error.message);
        return;
    }
    QScopedValueRollback listing(m_listing, true);
    const QStringList failures = errors::handleAccountingFailure(parentWidget());
    // Failures of the accounting path are shown next, before anything that waited.
    for (auto failure = failures.rbegin(); failure != failures.rend(); ++failure)
        enqueue({*failure, false}, true);
}

void TF_Erro::showMessage(const QString& message) {
    sMensagemTecnica = message;
    Memo1->setPlainText(readableMessage(message));
    QScopedValueRollback showing(m_showing, true);
    platform::ui::showModal(this);
}

QString TF_Erro::readableMessage(const QString& message) {
    const QString wording = serverWording(message);
    if (!wording.trimmed().isEmpty())
        return withNewLines(wording);
    // Never an empty window: an error without text still says that something failed.
    return message.trimmed().isEmpty() ? QStringLiteral("Erro desconhecido.")
                                       : withNewLines(message);
}

QString TF_Erro::serverWording(const QString& message) {
    // Without a connection there is no wording: the window never connects by itself.
    const platform::db::Database* database =
        platform::db::Database::find(QStringLiteral("Data_Base"));
    if (!database || !database->connected())
        return {};
    try {
        platform::db::Query query(this);
        query.addSql(QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        query.paramByName(QStringLiteral("1")).setAsString(message);
        query.open();
        return query.eof() ? QString() : query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception& failure) {
        qWarning().noquote() << "Tradução da mensagem de erro indisponível:"
                             << platform::ui::errorText(failure);
        return {};
    }
}

void TF_Erro::SpeedButton1Click(QObject*) {
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                            QString(), QStringLiteral("****** Mensagem Técnica ******"),
                            sMensagemTecnica};
    QString text;
    for (const QString& line : lines)
        text += withNewLines(line).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) +
                QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}
