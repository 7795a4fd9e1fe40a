#include "ChartSheetWriter.h"

#include "ChartColors.h"
#include "SheetCell.h"
#include "SheetColumnWidths.h"
#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <xlsxwriter.h>

namespace platform::report {

namespace {
const QString kShareFormat = QStringLiteral("0.0%");

QString cell(int column, int row) {
    return QStringLiteral("$%1$%2").arg(QChar(u'A' + column)).arg(row + 1);
}

QString range(int column, int firstRow, int lastRow) {
    return QStringLiteral("'%1'!%2:%3")
        .arg(ChartSheetWriter::sheetName, cell(column, firstRow), cell(column, lastRow));
}

// Debian 12's libxlsxwriter (1.1.4) draws one kind of chart on one pair of axes. A Pareto chart
// needs bars and a line on axes of their own, so this chart's plot area is written here, in
// place of the library's, through the hook its chart structure exposes.
QHash<const lxw_chart*, QByteArray>& plotAreas() {
    static QHash<const lxw_chart*, QByteArray> areas;
    return areas;
}

QMutex& plotAreasLock() {
    static QMutex lock;
    return lock;
}

void writePlotArea(lxw_chart* chart) {
    const QMutexLocker locker(&plotAreasLock());
    const QByteArray xml = plotAreas().take(chart);
    fwrite(xml.constData(), 1, static_cast<std::size_t>(xml.size()), chart->file);
}

// The bar "Outros", the point given of the bars, is grey as in the preview; -1: there is none.
QString othersPoint(int point) {
    if (point < 0)
        return {};
    return QStringLiteral("<c:dPt><c:idx val=\"%1\"/><c:invertIfNegative val=\"0\"/>"
                          "<c:bubble3D val=\"0\"/><c:spPr><a:solidFill><a:srgbClr val=\"A6A6A6\"/>"
                          "</a:solidFill></c:spPr></c:dPt>")
        .arg(point);
}

// A series of the bars (line false) or the cumulative line: its name in the table's first row,
// its figures in the column below.
QString series(int index, int column, int lastRow, int othersBar, bool line) {
    return QStringLiteral("<c:ser><c:idx val=\"%1\"/><c:order val=\"%1\"/>"
                          "<c:tx><c:strRef><c:f>%2</c:f></c:strRef></c:tx>")
               .arg(index)
               .arg(range(column, 0, 0)) +
           QStringLiteral("%1<c:cat><c:strRef><c:f>%2</c:f></c:strRef></c:cat>"
                          "<c:val><c:numRef><c:f>%3</c:f></c:numRef></c:val>")
               .arg(!line ? QStringLiteral("<c:spPr><a:solidFill><a:srgbClr val=\"%1\"/>"
                                           "</a:solidFill></c:spPr>"
                                           "<c:invertIfNegative val=\"0\"/>")
                                    .arg(QLatin1String(
                                        chart::kSeriesColors[static_cast<std::size_t>(index)])) +
                                othersPoint(othersBar)
                          : QStringLiteral("<c:spPr><a:ln w=\"28575\"><a:solidFill>"
                                           "<a:srgbClr val=\"C0504D\"/></a:solidFill>"
                                           "</a:ln></c:spPr><c:marker><c:symbol "
                                           "val=\"circle\"/><c:size val=\"6\"/></c:marker>"))
               .arg(range(0, 1, lastRow), range(column, 1, lastRow)) +
           (!line ? QStringLiteral("</c:ser>") : QStringLiteral("<c:smooth val=\"0\"/></c:ser>"));
}

QString axes(bool shareFits) {
    const QString ticks = QStringLiteral(
        "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"%1\"/>");
    const QString category = QStringLiteral(
        "<c:catAx><c:axId val=\"%1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"%2\"/><c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" "
        "sourceLinked=\"1\"/>%3%4<c:crossAx val=\"%5\"/><c:crosses val=\"autoZero\"/>"
        "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
        "<c:noMultiLvlLbl val=\"0\"/></c:catAx>");
    const QString slanted = QStringLiteral(
        "<c:txPr><a:bodyPr rot=\"-2700000\" vert=\"horz\"/><a:lstStyle/><a:p><a:pPr><a:defRPr/>"
        "</a:pPr><a:endParaRPr lang=\"pt-BR\"/></a:p></c:txPr>");
    const QString value = QStringLiteral(
        "<c:valAx><c:axId val=\"%1\"/><c:scaling><c:orientation val=\"minMax\"/>%2</c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"%3\"/>%4<c:numFmt formatCode=\"%5\" "
        "sourceLinked=\"0\"/>%6<c:crossAx val=\"%7\"/><c:crosses val=\"%8\"/>"
        "<c:crossBetween val=\"between\"/></c:valAx>");
    return category.arg(QStringLiteral("50010001"), QStringLiteral("0"),
                        ticks.arg(QStringLiteral("low")), slanted, QStringLiteral("50010002")) +
           value.arg(QStringLiteral("50010002"), QString(), QStringLiteral("l"),
                     QStringLiteral("<c:majorGridlines/>"), QStringLiteral("#,##0"),
                     ticks.arg(QStringLiteral("nextTo")), QStringLiteral("50010001"),
                     QStringLiteral("autoZero")) +
           category.arg(QStringLiteral("50010003"), QStringLiteral("1"),
                        ticks.arg(QStringLiteral("nextTo")), QString(),
                        QStringLiteral("50010004")) +
           value.arg(QStringLiteral("50010004"),
                     shareFits ? QStringLiteral("<c:max val=\"1\"/><c:min val=\"0\"/>") : QString(),
                     QStringLiteral("r"), QString(), QStringLiteral("0%"),
                     ticks.arg(QStringLiteral("nextTo")), QStringLiteral("50010003"),
                     QStringLiteral("max"));
}

// bars: the table's columns 1 to bars; the cumulative share in the next but stacked one.
QByteArray plotArea(int lastRow, bool shareFits, int othersBar, int bars, bool stacked) {
    QString barSeries;
    for (int s = 0; s < bars; ++s)
        barSeries += series(s, s + 1, lastRow, bars == 1 ? othersBar : -1, false);
    const int shareColumn = bars + (stacked ? 2 : 1);
    return (QStringLiteral("<c:plotArea><c:layout/>"
                           "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"%1\"/>"
                           "<c:varyColors val=\"0\"/>")
                .arg(stacked ? QStringLiteral("stacked") : QStringLiteral("clustered")) +
            barSeries + QStringLiteral("<c:gapWidth val=\"40\"/>") +
            (stacked ? QStringLiteral("<c:overlap val=\"100\"/>") : QString()) +
            QStringLiteral("<c:axId val=\"50010001\"/>"
                           "<c:axId val=\"50010002\"/></c:barChart>"
                           "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>") +
            series(bars, shareColumn, lastRow, -1, true) +
            QStringLiteral("<c:marker val=\"1\"/><c:axId val=\"50010003\"/>"
                           "<c:axId val=\"50010004\"/></c:lineChart>") +
            axes(shareFits) + QStringLiteral("</c:plotArea>"))
        .toUtf8();
}
} // namespace

void ChartSheetWriter::write(XlsxBook& book, XlsxSheet& sheet, const Report::ChartSpec& spec,
                             const ParetoChart& chart) {
    const QString valueFormat = SheetCell::spreadsheetFormat(spec.valueFormat);
    // The series' columns when every bar has their figures, else the value's alone; stacked
    // series are followed by their total, the value.
    const bool withSeries =
        !spec.series.empty() &&
        std::all_of(chart.bars().begin(), chart.bars().end(), [&spec](const ParetoChart::Bar& b) {
            return b.series.size() == spec.series.size();
        });
    const bool stacked = withSeries && spec.stacked;
    QStringList captions{spec.keyCaption};
    for (const Report::ChartSpec::Series& s : spec.series)
        if (withSeries)
            captions << s.name;
    if (!withSeries)
        captions << QStringLiteral("Valor");
    const auto seriesColumns = static_cast<int>(captions.size()) - 1;
    if (stacked)
        captions << QStringLiteral("Total");
    captions << QStringLiteral("% Acumulado");
    const auto shareColumn = static_cast<int>(captions.size()) - 1;
    const QChar value(u'A' + (stacked ? seriesColumns + 1 : 1)); // the bars' order and the line's
    SheetColumnWidths widths;
    for (int column = 0; column <= shareColumn; ++column) {
        sheet.writeText(0, column, captions[column], true);
        widths.note(column, captions[column], true, false, false);
    }
    const auto bars = static_cast<int>(chart.bars().size());
    const int last = bars; // the table's last row
    bool shareFits = true;
    std::vector<double> sums(static_cast<std::size_t>(shareColumn), 0);
    for (int i = 0; i < bars; ++i) {
        const ParetoChart::Bar& bar = chart.bars()[static_cast<std::size_t>(i)];
        const int row = i + 1;
        sheet.writeText(row, 0, bar.label);
        for (int column = 1; column < shareColumn; ++column) {
            const double figure = withSeries && column <= seriesColumns
                                      ? bar.series[static_cast<std::size_t>(column - 1)]
                                      : bar.value;
            sheet.writeNumber(row, column, figure, valueFormat);
            widths.note(column, QString::number(figure, 'f', 2), false, true, false);
            sums[static_cast<std::size_t>(column)] += figure;
        }
        sheet.writeFormula(
            row, shareColumn,
            QStringLiteral("IF(SUM(%3$2:%3$%1)>0,SUM(%3$2:%3%2)/SUM(%3$2:%3$%1),0)")
                .arg(QString::number(last + 1), QString::number(row + 1), QString(value)),
            bar.cumulativeShare, kShareFormat);
        widths.note(0, bar.label, false, false, false);
        shareFits = shareFits && bar.cumulativeShare >= 0 && bar.cumulativeShare <= 1;
    }
    sheet.writeText(last + 1, 0, QStringLiteral("Total"), true);
    for (int column = 1; column < shareColumn; ++column) {
        const QChar letter(u'A' + column);
        const bool isValue = letter == value;
        sheet.writeFormula(
            last + 1, column, QStringLiteral("SUM(%1%2:%1%3)").arg(letter).arg(2).arg(last + 1),
            isValue ? chart.total() : sums[static_cast<std::size_t>(column)], valueFormat, true);
    }
    for (const auto& [column, width] : widths.widths())
        sheet.setColumnWidth(column, std::min(width, 50.0));
    if (chart.isEmpty())
        return;

    lxw_chart* pareto = book.addChart(LXW_CHART_COLUMN);
    // The library wants a series of its own; the plot area below replaces how it is drawn.
    lxw_chart_series* values = chart_add_series(pareto, nullptr, nullptr);
    chart_series_set_categories(values, sheetName.toUtf8().constData(), 1, 0, last, 0);
    chart_series_set_values(values, sheetName.toUtf8().constData(), 1, 1, last, 1);
    chart_title_set_name(pareto, spec.title.toUtf8().constData());
    chart_legend_set_position(pareto, LXW_CHART_LEGEND_BOTTOM);
    {
        const QMutexLocker locker(&plotAreasLock());
        const bool others = chart.bars().back().key.isEmpty();
        plotAreas().insert(
            pareto, plotArea(last, shareFits, others ? bars - 1 : -1, seriesColumns, stacked));
    }
    pareto->write_plot_area = writePlotArea;
    sheet.insertChart(last + 3, 0, pareto, 1.35, 1.9);
    sheet.fitToPageWidth();
}

} // namespace platform::report
