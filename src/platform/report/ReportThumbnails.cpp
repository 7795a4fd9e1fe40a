#include "ReportThumbnails.h"

#include "PagePainter.h"
#include "ReportPages.h"

#include <QPainter>

namespace platform::report {

ReportThumbnails::Model::Model(ReportPages& pages) : m_source(pages) {}

int ReportThumbnails::Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_pages;
}

QVariant ReportThumbnails::Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int number = index.row() + 1;
    if (role == Qt::DisplayRole)
        return QString::number(number);
    if (role == Qt::DecorationRole)
        return picture(number);
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Página %1").arg(number);
    return {};
}

void ReportThumbnails::Model::pageGenerated(int number) {
    if (number == 1) { // a new generation
        beginResetModel();
        m_pages = 0;
        m_pictures.clear();
        endResetModel();
    }
    beginInsertRows({}, m_pages, number - 1);
    m_pages = number;
    endInsertRows();
}

QPixmap ReportThumbnails::Model::picture(int number) const {
    if (const QPixmap* cached = m_pictures.object(number))
        return *cached;
    const auto page = m_source.page(number);
    if (!page || page->width <= 0)
        return {};
    const double scale = pictureWidth / page->width;
    QPixmap pixmap(pictureWidth, qRound(page->height * scale));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PagePainter(painter, scale).paint(*page);
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.end();
    m_pictures.insert(number, new QPixmap(pixmap));
    return pixmap;
}

ReportThumbnails::ReportThumbnails(ReportPages& pages, QWidget* parent)
    : QListView(parent), m_pages(&pages), m_model(pages) {
    setObjectName(QStringLiteral("Miniaturas"));
    setAccessibleName(QStringLiteral("Miniaturas das páginas"));
    setModel(&m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setIconSize(QSize(pictureWidth, pictureWidth * 297 / 210));
    setSpacing(6);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(&pages, &ReportPages::pageGenerated, this,
            [this](int number) { m_model.pageGenerated(number); });
    connect(&pages, &ReportPages::pageChanged, this, &ReportThumbnails::markPage);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (m_pages)
            m_pages->gotoPage(index.row() + 1);
    });
}

void ReportThumbnails::markPage(int number) {
    const QModelIndex index = m_model.index(number - 1);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace platform::report
