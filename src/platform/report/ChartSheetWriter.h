#pragma once

#include "ParetoChart.h"
#include "Report.h"

#include <QString>

namespace platform::report {

class XlsxBook;
class XlsxSheet;

// A workbook's "Gráfico" sheet: the report's Pareto chart over a small table on the sheet
// (key, value, cumulative share as a formula), so that the chart follows the table in the
// reader. Bars by value on the left axis, the cumulative share as a line on a right axis in %.
class ChartSheetWriter {
public:
    static inline const QString sheetName = QStringLiteral("Gráfico");

    static void write(XlsxBook& book, XlsxSheet& sheet, const Report::ChartSpec& spec,
                      const ParetoChart& chart);
};

} // namespace platform::report
