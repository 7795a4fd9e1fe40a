#include "ChartSheetWriter.h"

#include "SheetCell.h"
#include "SheetColumnWidths.h"
#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <QHash>
#include <QMutex>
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

QString series(int index, int column, int lastRow, int othersBar) {
    return QStringLiteral("<c:ser><c:idx val=\"%1\"/><c:order val=\"%1\"/>"
                          "<c:tx><c:strRef><c:f>%2</c:f></c:strRef></c:tx>")
               .arg(index)
               .arg(range(column, 0, 0)) +
           QStringLiteral("%1<c:cat><c:strRef><c:f>%2</c:f></c:strRef></c:cat>"
                          "<c:val><c:numRef><c:f>%3</c:f></c:numRef></c:val>")
               .arg(index == 0 ? QStringLiteral("<c:spPr><a:solidFill><a:srgbClr val=\"4F81BD\"/>"
                                                "</a:solidFill></c:spPr>"
                                                "<c:invertIfNegative val=\"0\"/>") +
                                     othersPoint(othersBar)
                               : QStringLiteral("<c:spPr><a:ln w=\"28575\"><a:solidFill>"
                                                "<a:srgbClr val=\"C0504D\"/></a:solidFill>"
                                                "</a:ln></c:spPr><c:marker><c:symbol "
                                                "val=\"circle\"/><c:size val=\"6\"/></c:marker>"))
               .arg(range(0, 1, lastRow), range(column, 1, lastRow)) +
           (index == 0 ? QStringLiteral("</c:ser>")
                       : QStringLiteral("<c:smooth val=\"0\"/></c:ser>"));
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

QByteArray plotArea(int lastRow, bool shareFits, int othersBar) {
    return (QStringLiteral("<c:plotArea><c:layout/>"
                           "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
                           "<c:varyColors val=\"0\"/>") +
            series(0, 1, lastRow, othersBar) +
            QStringLiteral("<c:gapWidth val=\"40\"/><c:axId val=\"50010001\"/>"
                           "<c:axId val=\"50010002\"/></c:barChart>"
                           "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>") +
            series(1, 2, lastRow, -1) +
            QStringLiteral("<c:marker val=\"1\"/><c:axId val=\"50010003\"/>"
                           "<c:axId val=\"50010004\"/></c:lineChart>") +
            axes(shareFits) + QStringLiteral("</c:plotArea>"))
        .toUtf8();
}
} // namespace

void ChartSheetWriter::write(XlsxBook& book, XlsxSheet& sheet, const Report::ChartSpec& spec,
                             const ParetoChart& chart) {
    const QString valueFormat = SheetCell::spreadsheetFormat(spec.valueFormat);
    const QString captions[] = {spec.keyCaption, QStringLiteral("Valor"),
                                QStringLiteral("% Acumulado")};
    SheetColumnWidths widths;
    for (int column = 0; column < 3; ++column) {
        sheet.writeText(0, column, captions[column], true);
        widths.note(column, captions[column], true, false, false);
    }
    const auto bars = static_cast<int>(chart.bars().size());
    const int last = bars; // the table's last row
    bool shareFits = true;
    for (int i = 0; i < bars; ++i) {
        const ParetoChart::Bar& bar = chart.bars()[static_cast<std::size_t>(i)];
        const int row = i + 1;
        sheet.writeText(row, 0, bar.label);
        sheet.writeNumber(row, 1, bar.value, valueFormat);
        sheet.writeFormula(row, 2,
                           QStringLiteral("IF(SUM(B$2:B$%1)>0,SUM(B$2:B%2)/SUM(B$2:B$%1),0)")
                               .arg(last + 1)
                               .arg(row + 1),
                           bar.cumulativeShare, kShareFormat);
        widths.note(0, bar.label, false, false, false);
        widths.note(1, QString::number(bar.value, 'f', 2), false, true, false);
        shareFits = shareFits && bar.cumulativeShare >= 0 && bar.cumulativeShare <= 1;
    }
    sheet.writeText(last + 1, 0, QStringLiteral("Total"), true);
    sheet.writeFormula(last + 1, 1, QStringLiteral("SUM(B2:B%1)").arg(last + 1), chart.total(),
                       valueFormat, true);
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
        plotAreas().insert(pareto, plotArea(last, shareFits, others ? bars - 1 : -1));
    }
    pareto->write_plot_area = writePlotArea;
    sheet.insertChart(last + 3, 0, pareto, 1.35, 1.9);
    sheet.fitToPageWidth();
}

} // namespace platform::report
