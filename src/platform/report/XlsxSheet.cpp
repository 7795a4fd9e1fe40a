#include "XlsxSheet.h"

#include "ReportError.h"
#include "XlsxBook.h"
#include "XlsxPrintSetup.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <xlsxwriter.h>

namespace platform::report {

namespace {
// Characters a cell holds.
constexpr int kMaxTextLength = 32767;

// Readers take "_xHHHH_" in a text for the character HHHH: such a run of the text itself is
// written with its underscore escaped ("_x005F_"), so that it reads back as written. The text
// is cut at a character's boundary when it passes what a cell holds.
QString escaped(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    return QString(text).replace(escape, QStringLiteral("_x005F_\\1"));
}

QByteArray cellText(const QString& text) {
    QString cell = escaped(text);
    if (cell.size() <= kMaxTextLength)
        return cell.toUtf8();
    // The longest start of the text whose escaped form fits, ended at a character's boundary.
    qsizetype fits = 0;
    for (qsizetype high = text.size(); fits < high;) {
        const qsizetype middle = (fits + high + 1) / 2;
        if (escaped(text.left(middle)).size() <= kMaxTextLength)
            fits = middle;
        else
            high = middle - 1;
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(fits);
    if (!characters.isAtBoundary())
        fits = characters.toPreviousBoundary();
    return escaped(text.left(fits)).toUtf8();
}

} // namespace

void XlsxSheet::checkRow(int row) const {
    if (row >= maxRows)
        throw ReportError(
            QStringLiteral("O relatório tem mais linhas do que uma planilha comporta (%1).")
                .arg(maxRows));
}

void XlsxSheet::setColumnWidth(int column, double width) {
    worksheet_set_column(m_sheet, column, column, width, nullptr);
}

void XlsxSheet::setRowLevel(int row, int level) {
    if (level <= 0)
        return;
    checkRow(row);
    lxw_row_col_options options = {};
    options.level = static_cast<uint8_t>(std::min(level, 7));
    const XlsxBook::CNumbers numbers;
    worksheet_set_row_opt(m_sheet, row, LXW_DEF_ROW_HEIGHT, nullptr, &options);
}

void XlsxSheet::setSummariesAbove() {
    worksheet_outline_settings(m_sheet, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
}

void XlsxSheet::writeText(int row, int column, const QString& text, bool bold) {
    checkRow(row);
    worksheet_write_string(m_sheet, row, column, cellText(text).constData(),
                           m_book.format({}, bold));
}

void XlsxSheet::writeNumber(int row, int column, double value, const QString& format, bool bold) {
    checkRow(row);
    const XlsxBook::CNumbers numbers;
    worksheet_write_number(m_sheet, row, column, value, m_book.format(format, bold));
}

void XlsxSheet::writeFormula(int row, int column, const QString& formula, double result,
                             const QString& format, bool bold) {
    checkRow(row);
    const XlsxBook::CNumbers numbers;
    worksheet_write_formula_num(m_sheet, row, column, formula.toUtf8().constData(),
                                m_book.format(format, bold), result);
}

void XlsxSheet::insertChart(int row, int column, lxw_chart* chart, double xScale, double yScale) {
    lxw_chart_options options = {};
    options.x_scale = xScale;
    options.y_scale = yScale;
    const XlsxBook::CNumbers numbers;
    if (worksheet_insert_chart_opt(m_sheet, row, column, chart, &options) != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("Não foi possível pôr o gráfico na planilha."));
}

void XlsxSheet::fitToPageWidth() {
    worksheet_fit_to_pages(m_sheet, 1, 0);
}

void XlsxSheet::freezeRowsAbove(int row) {
    worksheet_freeze_panes(m_sheet, row, 0);
    XlsxPrintSetup::repeatCaptions(m_sheet, row - 1);
}

void XlsxSheet::setAutoFilter(int firstRow, int lastRow, int lastColumn) {
    worksheet_autofilter(m_sheet, firstRow, 0, lastRow, lastColumn);
}

} // namespace platform::report
