#include "PreviewSearchBar.h"

#include "GlyphButton.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportSearch.h"
#include "platform/ui/ExceptionRoute.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace forms {

PreviewSearchBar::PreviewSearchBar(platform::report::ReportPages& pages, QWidget* parent)
    : QGroupBox(QStringLiteral("Localizar"), parent),
      m_search(new platform::report::ReportSearch(pages)), m_edit(new QLineEdit(this)),
      m_previous(glyphButton(this, QStringLiteral("B_LocalizaAnterior"),
                             QStringLiteral("Ocorrência anterior (Shift+Enter)"),
                             QStringLiteral("▲"))),
      m_next(glyphButton(this, QStringLiteral("B_LocalizaProxima"),
                         QStringLiteral("Próxima ocorrência (Enter)"), QStringLiteral("▼"))) {
    setObjectName(QStringLiteral("PanelLocalizar"));
    m_edit->setObjectName(QStringLiteral("EditLocalizar"));
    m_edit->setToolTip(QStringLiteral("Texto a localizar no relatório (Ctrl+F)"));
    m_edit->setPlaceholderText(QStringLiteral("Localizar (Ctrl+F)"));
    m_edit->setAccessibleName(QStringLiteral("Localizar no relatório"));
    m_edit->setFixedWidth(180);
    m_edit->installEventFilter(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 2);
    row->addWidget(m_edit);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    connect(m_search, &platform::report::ReportSearch::statusChanged, this,
            &PreviewSearchBar::statusChanged);
    // A changed text is a new search.
    connect(m_edit, &QLineEdit::textEdited, m_search, &platform::report::ReportSearch::clear);
    platform::ui::connectGuarded(m_previous, &QToolButton::clicked, this,
                                 [this](bool) { step(false); });
    platform::ui::connectGuarded(m_next, &QToolButton::clicked, this, [this](bool) { step(true); });
}

void PreviewSearchBar::activate() {
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

bool PreviewSearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool forward = !key->modifiers().testFlag(Qt::ShiftModifier);
            platform::ui::guarded(this, [this, forward] { step(forward); });
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// The first step finds every occurrence; the next ones move between them.
void PreviewSearchBar::step(bool forward) {
    if (m_search->text().isEmpty() || m_search->text() != m_edit->text().trimmed()) {
        m_search->find(m_edit->text());
        return;
    }
    if (forward)
        m_search->next();
    else
        m_search->previous();
}

} // namespace forms
