#include "XlsxSheet.h"

#include "ReportError.h"

#include <xlsxwriter.h>

namespace platform::report {

namespace {
constexpr int kMaxTextLength = 32767;

QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
}
} // namespace

XlsxSheet::XlsxSheet(const QString& fileName, const QString& tempFolder, const QString& sheetName,
                     const QString& shownName)
    : m_shownName(shownName), m_tempFolder(tempFolder.toUtf8()) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempFolder.data();
    options.use_zip64 = LXW_TRUE;
    m_book = workbook_new_opt(fileName.toUtf8().constData(), &options);
    if (m_book)
        m_sheet = workbook_add_worksheet(m_book, sheetName.left(31).toUtf8().constData());
    if (!m_sheet)
        throw ReportError(cannotWrite(shownName));
}

XlsxSheet::~XlsxSheet() {
    if (m_book)
        workbook_close(m_book);
}

lxw_format* XlsxSheet::format(const QString& numberFormat, bool bold) {
    if (numberFormat.isEmpty() && !bold)
        return nullptr;
    lxw_format*& format = m_formats[{numberFormat, bold}];
    if (!format) {
        format = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(format);
    }
    return format;
}

void XlsxSheet::checkRow(int row) const {
    if (row >= maxRows)
        throw ReportError(
            QStringLiteral("O relatório tem mais linhas do que uma planilha comporta (%1).")
                .arg(maxRows));
}

void XlsxSheet::setColumnWidth(int column, double width) {
    worksheet_set_column(m_sheet, column, column, width, nullptr);
}

void XlsxSheet::writeText(int row, int column, const QString& text, bool bold) {
    checkRow(row);
    worksheet_write_string(m_sheet, row, column, text.left(kMaxTextLength).toUtf8().constData(),
                           format({}, bold));
}

void XlsxSheet::writeNumber(int row, int column, double value, const QString& format, bool bold) {
    checkRow(row);
    worksheet_write_number(m_sheet, row, column, value, this->format(format, bold));
}

void XlsxSheet::freezeRowsAbove(int row) {
    worksheet_freeze_panes(m_sheet, row, 0);
}

void XlsxSheet::setAutoFilter(int firstRow, int lastRow, int lastColumn) {
    worksheet_autofilter(m_sheet, firstRow, 0, lastRow, lastColumn);
}

void XlsxSheet::close() {
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    if (error != LXW_NO_ERROR)
        throw ReportError(cannotWrite(m_shownName) + QLatin1Char(' ') +
                          QString::fromUtf8(lxw_strerror(error)));
}

} // namespace platform::report
