#include "ParetoChartView.h"

#include "ChartColors.h"
#include "DisplayFormat.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>
#include <functional>

namespace platform::report {

namespace {
const QColor kBar(79, 129, 189);
const QColor kBarHovered(49, 89, 149);
const QColor kOthers(150, 150, 150);
const QColor kLine(192, 80, 77);
const QColor kGrid(225, 225, 225);
constexpr int kTicks = 5;
constexpr double kGap = 0.25; // of a bar's slot, between bars
constexpr int kLabelRoom = 110;
constexpr int kLegendRoom = 22;

// 1, 2, 2.5 or 5 times a power of ten, at least raw.
double niceStep(double raw) {
    if (raw <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

QString percent(double share) {
    return DisplayFormat::formatNumber(share * 100, QStringLiteral("0.0")) + QLatin1Char('%');
}

struct LegendEntry {
    QString text;
    QColor color;
    bool line = false;
};

constexpr int kLegendRow = 16;

// Lays the entries out in rows across width, calling draw with each one's top left corner;
// returns the rows used.
int flowLegend(const QFontMetrics& metrics, int width, const std::vector<LegendEntry>& entries,
               const std::function<void(const LegendEntry&, QPointF)>& draw) {
    double x = 8;
    int row = 0;
    for (const LegendEntry& entry : entries) {
        const double room = 18 + metrics.horizontalAdvance(entry.text) + 12;
        if (x > 8 && x + room > width - 8) {
            x = 8;
            ++row;
        }
        if (draw)
            draw(entry, QPointF(x, 6 + row * kLegendRow));
        x += room;
    }
    return row + 1;
}
} // namespace

ParetoChartView::ParetoChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraficoPareto"));
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void ParetoChartView::setChart(ParetoChart chart, const QString& valueFormat) {
    m_chart = std::move(chart);
    m_valueFormat = valueFormat;
    m_hovered = -1;
    update();
}

void ParetoChartView::setSeries(QStringList names, bool stacked) {
    m_series = std::move(names);
    m_stacked = stacked;
    update();
}

// The series drawn: none unless every bar has a figure for each name.
std::size_t ParetoChartView::seriesCount() const {
    const auto count = static_cast<std::size_t>(m_series.size());
    for (const ParetoChart::Bar& bar : m_chart.bars())
        if (bar.series.size() != count)
            return 0;
    return count;
}

int ParetoChartView::legendRoom() const {
    if (seriesCount() == 0)
        return kLegendRoom;
    std::vector<LegendEntry> entries;
    for (const QString& name : m_series)
        entries.push_back({name, {}});
    entries.push_back({QStringLiteral("Acumulado (%)"), kLine, true});
    return 6 + flowLegend(QFontMetrics(font()), width(), entries, {}) * kLegendRow;
}

QString ParetoChartView::value(double number) const {
    return DisplayFormat::formatNumber(
        number, m_valueFormat.isEmpty() ? QStringLiteral("#,0.00;-#,0.00") : m_valueFormat);
}

ParetoChartView::Scale ParetoChartView::valueScale() const {
    double low = 0;
    double high = 0;
    const bool series = seriesCount() > 0;
    for (const ParetoChart::Bar& bar : m_chart.bars()) {
        low = std::min(low, bar.value);
        high = std::max(high, bar.value);
        if (!series)
            continue;
        double up = 0;
        double down = 0;
        for (const double figure : bar.series) {
            if (m_stacked)
                (figure >= 0 ? up : down) += figure;
            low = std::min(low, m_stacked ? down : figure);
            high = std::max(high, m_stacked ? up : figure);
        }
    }
    if (high <= low)
        high = low + 1;
    const double step = niceStep((high - low) / kTicks);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// Room for the left axis' widest figure, the right axis' "100%", the legend and the labels.
QRectF ParetoChartView::plotArea() const {
    const QFontMetrics metrics(font());
    const Scale scale = valueScale();
    const int left =
        std::max(metrics.horizontalAdvance(
                     DisplayFormat::formatNumber(scale.high, QStringLiteral("#,0;-#,0"))),
                 metrics.horizontalAdvance(
                     DisplayFormat::formatNumber(scale.low, QStringLiteral("#,0;-#,0")))) +
        10;
    const int right = metrics.horizontalAdvance(QStringLiteral("100%")) + 10;
    const int labels = std::min(kLabelRoom, height() / 3);
    const int legend = legendRoom();
    return QRectF(left, legend, width() - left - right, height() - legend - labels - 4);
}

double ParetoChartView::valueY(double number, const Scale& scale) const {
    const QRectF area = plotArea();
    return area.bottom() - (number - scale.low) / (scale.high - scale.low) * area.height();
}

QRectF ParetoChartView::barRect(int index) const {
    const auto count = static_cast<int>(m_chart.bars().size());
    if (index < 0 || index >= count)
        return {};
    const QRectF area = plotArea();
    const Scale scale = valueScale();
    const double slot = area.width() / count;
    const double x = area.left() + slot * (index + kGap / 2);
    const double y0 = valueY(0, scale);
    const double y1 = valueY(m_chart.bars()[static_cast<std::size_t>(index)].value, scale);
    return QRectF(QPointF(x, std::min(y0, y1)), QSizeF(slot * (1 - kGap), std::abs(y1 - y0)))
        .adjusted(0, -1, 0, 0); // a zero bar still shows as a line one can point at
}

// A bar's whole column counts, so that short bars are easy to hit.
int ParetoChartView::barAt(QPointF point) const {
    const QRectF area = plotArea();
    if (m_chart.isEmpty() || point.y() < area.top() || point.y() > area.bottom() + kLabelRoom)
        return -1;
    for (int i = 0; i < static_cast<int>(m_chart.bars().size()); ++i) {
        const QRectF bar = barRect(i);
        if (point.x() >= bar.left() && point.x() <= bar.right())
            return i;
    }
    return -1;
}

QString ParetoChartView::describe(int index) const {
    const ParetoChart::Bar& bar = m_chart.bars()[static_cast<std::size_t>(index)];
    const double share = m_chart.total() > 0 ? bar.value / m_chart.total() : 0;
    QString text = bar.label;
    if (bar.members > 1)
        text += QStringLiteral(" (%1 itens)").arg(bar.members);
    if (seriesCount() == 0)
        text += QStringLiteral("\nValor: %1").arg(value(bar.value));
    for (std::size_t s = 0; s < seriesCount(); ++s)
        text += QStringLiteral("\n%1: %2")
                    .arg(m_series[static_cast<qsizetype>(s)], value(bar.series[s]));
    if (seriesCount() > 0 && m_stacked)
        text += QStringLiteral("\nTotal: %1").arg(value(bar.value));
    text += QStringLiteral("\nParticipação: %1\nAcumulado: %2\nPágina %3")
                .arg(percent(share), percent(bar.cumulativeShare))
                .arg(bar.page);
    return text;
}

void ParetoChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_chart.isEmpty())
        return;
    const Scale scale = valueScale();
    paintAxes(painter, scale);
    if (seriesCount() > 0)
        paintSeries(painter, scale);
    else
        paintBars(painter, scale);
    paintLine(painter);
    paintLabels(painter);
}

void ParetoChartView::paintAxes(QPainter& painter, const Scale& scale) const {
    const QRectF area = plotArea();
    const QFontMetrics metrics(font());
    const QColor text = palette().color(QPalette::Text);
    for (double tick = scale.low; tick <= scale.high + scale.step / 2; tick += scale.step) {
        const double y = valueY(tick, scale);
        painter.setPen(kGrid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, area.left() - 5, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         DisplayFormat::formatNumber(tick, QStringLiteral("#,0;-#,0")));
    }
    for (int share = 0; share <= 100; share += 20) {
        const double y = area.bottom() - share / 100.0 * area.height();
        painter.drawText(
            QRectF(area.right() + 5, y - metrics.height() / 2.0, width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1%").arg(share));
    }
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.bottomRight(), area.topRight());
    painter.drawLine(QPointF(area.left(), valueY(0, scale)),
                     QPointF(area.right(), valueY(0, scale)));
    if (seriesCount() > 0) {
        paintLegend(painter);
        return;
    }
    // The legend: what the bars and the line are.
    painter.fillRect(QRectF(area.left(), 6, 10, 10), kBar);
    painter.drawText(QPointF(area.left() + 14, 15), QStringLiteral("Valor"));
    const double x = area.left() + 24 + metrics.horizontalAdvance(QStringLiteral("Valor"));
    painter.setPen(QPen(kLine, 2));
    painter.drawLine(QPointF(x, 11), QPointF(x + 14, 11));
    painter.setPen(text);
    painter.drawText(QPointF(x + 18, 15), QStringLiteral("Acumulado (%)"));
}

void ParetoChartView::paintBars(QPainter& painter, const Scale&) const {
    for (int i = 0; i < static_cast<int>(m_chart.bars().size()); ++i) {
        const bool others = m_chart.bars()[static_cast<std::size_t>(i)].key.isEmpty();
        painter.fillRect(barRect(i), i == m_hovered ? kBarHovered : others ? kOthers : kBar);
    }
}

// Each key's series in the column of its bar: side by side, or piled up from zero (negative
// figures below it); the pointed column is outlined.
void ParetoChartView::paintSeries(QPainter& painter, const Scale& scale) const {
    const std::size_t count = seriesCount();
    for (int i = 0; i < static_cast<int>(m_chart.bars().size()); ++i) {
        const ParetoChart::Bar& bar = m_chart.bars()[static_cast<std::size_t>(i)];
        const QRectF column = barRect(i);
        const double width = m_stacked ? column.width() : column.width() / double(count);
        double up = 0;
        double down = 0;
        for (std::size_t s = 0; s < count; ++s) {
            const double figure = bar.series[s];
            double from = 0;
            if (m_stacked)
                from = figure >= 0 ? up : down;
            (figure >= 0 ? up : down) += figure;
            const double x = m_stacked ? column.left() : column.left() + width * double(s);
            const double y0 = valueY(from, scale);
            const double y1 = valueY(from + figure, scale);
            painter.fillRect(QRectF(QPointF(x, std::min(y0, y1)), QSizeF(width, std::abs(y1 - y0)))
                                 .adjusted(0, m_stacked ? 0 : -1, 0, 0),
                             chart::seriesColor(s));
        }
        if (i == m_hovered) {
            painter.setPen(QPen(kBarHovered, 2));
            painter.drawRect(column.adjusted(-2, -2, 2, 2));
        }
    }
}

void ParetoChartView::paintLegend(QPainter& painter) const {
    std::vector<LegendEntry> entries;
    for (qsizetype s = 0; s < m_series.size(); ++s)
        entries.push_back({m_series[s], chart::seriesColor(static_cast<std::size_t>(s))});
    entries.push_back({QStringLiteral("Acumulado (%)"), kLine, true});
    const QColor text = palette().color(QPalette::Text);
    flowLegend(QFontMetrics(font()), width(), entries,
               [&painter, &text](const LegendEntry& entry, QPointF at) {
                   if (entry.line) {
                       painter.setPen(QPen(entry.color, 2));
                       painter.drawLine(at + QPointF(0, 5), at + QPointF(14, 5));
                   } else {
                       painter.fillRect(QRectF(at, QSizeF(10, 10)), entry.color);
                   }
                   painter.setPen(text);
                   painter.drawText(at + QPointF(18, 9), entry.text);
               });
}

void ParetoChartView::paintLine(QPainter& painter) const {
    const QRectF area = plotArea();
    QPainterPath path;
    for (int i = 0; i < static_cast<int>(m_chart.bars().size()); ++i) {
        const double share =
            std::clamp(m_chart.bars()[static_cast<std::size_t>(i)].cumulativeShare, 0.0, 1.0);
        const QPointF point(barRect(i).center().x(), area.bottom() - share * area.height());
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(kLine, 2));
    painter.drawPath(path);
    painter.setBrush(kLine);
    for (int i = 0; i < path.elementCount(); ++i)
        painter.drawEllipse(QPointF(path.elementAt(i)), 3, 3);
    painter.setBrush(Qt::NoBrush);
}

// Labels read upwards under their bars, cut with "…" when longer than the room.
void ParetoChartView::paintLabels(QPainter& painter) const {
    const QRectF area = plotArea();
    const QFontMetrics metrics(font());
    const int room = height() - static_cast<int>(area.bottom()) - 6;
    painter.setPen(palette().color(QPalette::Text));
    for (int i = 0; i < static_cast<int>(m_chart.bars().size()); ++i) {
        const QString label = metrics.elidedText(m_chart.bars()[static_cast<std::size_t>(i)].label,
                                                 Qt::ElideRight, room);
        painter.save();
        painter.translate(barRect(i).center().x() + metrics.ascent() / 2.0 - 1, area.bottom() + 4);
        painter.rotate(-90);
        painter.drawText(QPointF(-metrics.horizontalAdvance(label), 0), label);
        painter.restore();
    }
}

void ParetoChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const int index = barAt(event->position()); index >= 0)
            emit barClicked(index);
    QWidget::mouseReleaseEvent(event);
}

void ParetoChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const int index = barAt(event->position()); index >= 0)
            emit barDoubleClicked(index);
    QWidget::mouseDoubleClickEvent(event);
}

void ParetoChartView::mouseMoveEvent(QMouseEvent* event) {
    const int index = barAt(event->position());
    if (index != m_hovered) {
        m_hovered = index;
        setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ParetoChartView::leaveEvent(QEvent* event) {
    m_hovered = -1;
    update();
    QWidget::leaveEvent(event);
}

bool ParetoChartView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = barAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), describe(index), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace platform::report
