#include "GridView.h"

#include "ExceptionRoute.h"
#include "GridFooter.h"
#include "Localizer.h"
#include "QueryTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace platform::ui {

namespace {
// A fitted column stays narrow enough to leave room for the others.
constexpr int kMaxFittedWidth = 300;

bool isCheckBox(const QModelIndex& index) {
    return index.data(Qt::CheckStateRole).isValid();
}

// Draws a cell in the colours the view's custom drawing gives, then its content on top; a
// check box stands in the middle of its cell and a click anywhere in the cell toggles it.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const auto colors = m_view->cellColors(index.row(), index.column(), selected);
        QStyleOptionViewItem own(option);
        if (colors) {
            painter->fillRect(option.rect, colors->background);
            own.state &= ~QStyle::State_Selected;
            own.palette.setColor(QPalette::Text, colors->text);
        }
        if (!isCheckBox(index)) {
            QStyledItemDelegate::paint(painter, own, index);
            return;
        }
        if (!colors)
            QStyledItemDelegate::paint(painter, own, QModelIndex());
        QStyleOptionViewItem box(own);
        box.rect = checkRect(option);
        box.state &= ~(QStyle::State_On | QStyle::State_Off);
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter,
                                             m_view);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!isCheckBox(index) || !(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool click =
            event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool key = event->type() == QEvent::KeyPress &&
                         static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (!click && !key)
            return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    QRect checkRect(const QStyleOptionViewItem& option) const {
        const QStyle* style = QApplication::style();
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, m_view);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, m_view);
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
    }

    GridView* m_view;
};
} // namespace

GridView::GridView(QWidget* parent)
    : QTableView(parent), m_model(new QueryTableModel(this)),
      m_footer(new GridFooter(this, [this](int column) { return footerText(column); })) {
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Tab leaves the grid, as it leaves every other control: rows are for the arrow keys.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* titles = horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    titles->setStretchLastSection(true); // the columns always fill the grid's width
    m_footer->hide();

    connect(titles, &QHeaderView::sectionClicked, this, &GridView::titleClicked);
    connect(m_model, &QueryTableModel::modelReset, this, [this] {
        applyColumnSettings();
        if (m_model->autoColumns() && !m_autoWidths)
            fitColumnsToContent();
        refreshFooter();
        if (db::Query* q = query(); q && q->active())
            followQueryRow(q->recNo());
    });
    connect(m_model, &QueryTableModel::columnsChanged, this, &GridView::applyColumnSettings);
    connect(m_model, &QueryTableModel::queryRowChanged, this, &GridView::followQueryRow);
    connect(m_model, &QueryTableModel::dataChanged, this, &GridView::refreshFooter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(titles, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
}

void GridView::setQuery(db::Query* query) {
    m_model->setQuery(query);
}

void GridView::setDataSource(db::DataSource* source) {
    setQuery(source ? source->dataSet() : nullptr);
}

db::Query* GridView::query() const {
    return m_model->query();
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, std::max(columns[i].width, columns[i].minWidth));
}

void GridView::setColumnVisible(int column, bool visible) {
    m_model->setColumnVisible(column, visible);
}

void GridView::applyColumnSettings() {
    const auto& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        setColumnHidden(i, !columns[i].visible);
    applyResizeModes();
}

void GridView::setAutoColumnWidths(bool on) {
    m_autoWidths = on;
    applyResizeModes();
}

// Shared widths leave a check-box column at its own narrow width.
void GridView::applyResizeModes() {
    QHeaderView* titles = horizontalHeader();
    const auto& columns = m_model->columns();
    for (int i = 0; i < titles->count(); ++i) {
        const bool checkBox = i < columns.size() && columns[i].checkBox;
        titles->setSectionResizeMode(i, !m_autoWidths ? QHeaderView::Interactive
                                        : checkBox    ? QHeaderView::Fixed
                                                      : QHeaderView::Stretch);
    }
}

void GridView::fitColumnsToContent() {
    resizeColumnsToContents();
    const auto& columns = m_model->columns();
    const int widest = std::max(kMaxFittedWidth, viewport()->width() / 2);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, std::max(columns[i].minWidth, std::min(columnWidth(i), widest)));
}

std::optional<CellColors> GridView::cellColors(int row, int column) const {
    return cellColors(row, column, selectionModel()->isRowSelected(row, {}));
}

std::optional<CellColors> GridView::cellColors(int row, int column, bool selected) const {
    if (!m_customDraw)
        return std::nullopt;
    return m_customDraw(row, column, selected);
}

void GridView::setFooterSummaries(const QList<GridSummary>& summaries) {
    m_summaries = summaries;
    m_footer->setVisible(!summaries.isEmpty());
    refreshFooter();
    updateGeometries();
}

QString GridView::footerText(int column) const {
    return column < m_footerTexts.size() ? m_footerTexts[column] : QString();
}

void GridView::refreshFooter() {
    if (m_summaries.isEmpty())
        return;
    QList<QString> texts(m_model->columnCount());
    guarded(this, [&] {
        for (const GridSummary& summary : m_summaries)
            if (summary.column >= 0 && summary.column < texts.size())
                if (const auto value = computeSummary(*m_model, summary))
                    texts[summary.column] = formatSummary(summary.format, *value);
    });
    m_footerTexts = texts;
    m_footer->update();
}

QString GridView::noDataText() {
    return Localizer::instance().text(QStringLiteral("GridNoData"),
                                      QStringLiteral("<Nenhum registro>"));
}

void GridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0 || m_model->columnCount() == 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(0, 6, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     noDataText());
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    if (m_summaries.isEmpty())
        return;
    const QMargins margins = viewportMargins();
    const int band = m_footer->bandHeight();
    if (margins.bottom() != band)
        setViewportMargins(margins.left(), margins.top(), margins.right(), band);
    const QRect area = viewport()->geometry();
    m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), band);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    db::Query* q = query();
    if (m_following || !current.isValid() || !q || !q->active() || q->recNo() == current.row())
        return;
    m_following = true;
    guarded(this, [&] { q->moveTo(current.row()); });
    m_following = false;
}

void GridView::followQueryRow(int row) {
    if (m_following || row < 0 || row >= m_model->rowCount())
        return;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    int column = 0;
    while (column < m_model->columnCount() && isColumnHidden(column))
        ++column;
    if (column >= m_model->columnCount())
        return;
    m_following = true;
    setCurrentIndex(m_model->index(row, column));
    m_following = false;
}

} // namespace platform::ui
