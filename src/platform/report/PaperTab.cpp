#include "PaperTab.h"

#include "PrintPaper.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinter>
#include <QSizeF>

namespace platform::report {

PaperTab::PaperTab(const QPrinter& printer, QWidget* parent)
    : QWidget(parent), m_paper(new QComboBox(this)), m_orientation(new QComboBox(this)) {
    setObjectName(QStringLiteral("PaperTab"));
    setWindowTitle(QStringLiteral("Papel"));
    m_paper->setObjectName(QStringLiteral("papel"));
    m_orientation->setObjectName(QStringLiteral("orientacao"));
    for (const PrintPaper::Named& paper : PrintPaper::all()) {
        const QSizeF size = paper.size.size(QPageSize::Millimeter);
        m_paper->addItem(QStringLiteral("%1 (%2 × %3 mm)")
                             .arg(paper.name)
                             .arg(qRound(size.width()))
                             .arg(qRound(size.height())),
                         paper.key);
    }
    m_orientation->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
    const QPageLayout layout = printer.pageLayout();
    if (const auto named = PrintPaper::bySize(layout.pageSize()))
        m_initialPaper = m_paper->findData(named->key);
    else
        m_paper->addItem(layout.pageSize().name(), QString());
    m_paper->setCurrentIndex(m_initialPaper >= 0 ? m_initialPaper : m_paper->count() - 1);
    m_initialPaper = m_paper->currentIndex();
    m_initialOrientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    m_orientation->setCurrentIndex(m_initialOrientation);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Pap&el:"), m_paper);
    form->addRow(QStringLiteral("O&rientação:"), m_orientation);
    auto* note = new QLabel(QStringLiteral("O relatório é desenhado em A4: num papel menor ele é "
                                           "reduzido para caber, sem cortar nada; num maior, sai "
                                           "em tamanho real, centrado."),
                            this);
    note->setWordWrap(true);
    form->addRow(note);
    m_paper->setAccessibleName(QStringLiteral("Papel"));
    m_orientation->setAccessibleName(QStringLiteral("Orientação"));
}

void PaperTab::apply(QPrinter& printer) const {
    if (m_paper->currentIndex() == m_initialPaper &&
        m_orientation->currentIndex() == m_initialOrientation)
        return;
    QPageSize size = printer.pageLayout().pageSize();
    if (const auto named = PrintPaper::byKey(m_paper->currentData().toString()))
        size = named->size;
    QPageLayout layout = printer.pageLayout();
    layout.setPageSize(size, QMarginsF());
    layout.setOrientation(m_orientation->currentIndex() == 1 ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    printer.setPageLayout(layout);
}

} // namespace platform::report
