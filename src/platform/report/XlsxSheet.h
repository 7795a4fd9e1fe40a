#pragma once

#include <QString>

struct lxw_chart;
struct lxw_worksheet;

namespace platform::report {

class XlsxBook;

// One worksheet of an XlsxBook, written row after row (each row before the next).
class XlsxSheet {
public:
    // The rows a worksheet holds.
    static constexpr int maxRows = 1048576;

    XlsxSheet(XlsxBook& book, lxw_worksheet* sheet) : m_book(book), m_sheet(sheet) {}

    // Widths in characters of the default font.
    void setColumnWidth(int column, double width);
    // Outline level of a row (0: none), set before its cells are written.
    void setRowLevel(int row, int level);
    // A group's summary is the row above it (its heading), not the one below.
    void setSummariesAbove();
    void writeText(int row, int column, const QString& text, bool bold = false);
    // format: the spreadsheet's number format, empty for general.
    void writeNumber(int row, int column, double value, const QString& format, bool bold = false);
    // A formula ("SUM(B2:B9)") with the result it has now, for readers that do not compute.
    void writeFormula(int row, int column, const QString& formula, double result,
                      const QString& format, bool bold = false);
    // A chart of the book with its top-left corner at a cell, scaled from 480 x 288 pixels.
    void insertChart(int row, int column, lxw_chart* chart, double xScale, double yScale);
    // Printed one page wide, shrunk when wider.
    void fitToPageWidth();
    // Rows above row stay in view while scrolling.
    void freezeRowsAbove(int row);
    void setAutoFilter(int firstRow, int lastRow, int lastColumn);

private:
    void checkRow(int row) const;

    XlsxBook& m_book;
    lxw_worksheet* m_sheet;
};

} // namespace platform::report
