#pragma once

#include "ParetoChart.h"

#include <QRectF>
#include <QStringList>
#include <QWidget>

namespace platform::report {

// Draws a ParetoChart: bars by value on the left axis (in the values' display format), the
// cumulative share as a line on the right axis in %, the labels under the bars. Pointing at a
// bar shows its figures; a click or a double-click on a bar is signalled with its index.
class ParetoChartView : public QWidget {
    Q_OBJECT
public:
    explicit ParetoChartView(QWidget* parent = nullptr);

    // valueFormat: a display format such as "#,0.00;-#,0.00".
    void setChart(ParetoChart chart, const QString& valueFormat);
    // The legend's names of the bars' series (none: one bar of the value, "Valor"); stacked, they
    // pile up into one bar per key, otherwise they stand side by side.
    void setSeries(QStringList names, bool stacked);
    const ParetoChart& chart() const { return m_chart; }
    // Where bar index is drawn, in widget pixels; empty past the bars.
    QRectF barRect(int index) const;
    // The bar at a point, -1 for none.
    int barAt(QPointF point) const;

    // Small enough to leave the side panel as narrow as its other tabs allow.
    QSize minimumSizeHint() const override { return {120, 160}; }

signals:
    void barClicked(int index);
    void barDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Scale {
        double low = 0;
        double high = 1;
        double step = 1;
    };

    std::size_t seriesCount() const;
    int legendRoom() const;
    QRectF plotArea() const;
    Scale valueScale() const;
    double valueY(double value, const Scale& scale) const;
    QString value(double number) const;
    QString describe(int index) const;
    void paintAxes(QPainter& painter, const Scale& scale) const;
    void paintBars(QPainter& painter, const Scale& scale) const;
    void paintSeries(QPainter& painter, const Scale& scale) const;
    void paintLegend(QPainter& painter) const;
    void paintLine(QPainter& painter) const;
    void paintLabels(QPainter& painter) const;

    ParetoChart m_chart;
    QString m_valueFormat;
    QStringList m_series;
    bool m_stacked = false;
    int m_hovered = -1;
};

} // namespace platform::report
