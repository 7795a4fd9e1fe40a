#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::report {

// One worksheet of an XLSX workbook written with libxlsxwriter, row after row: each row goes
// to a temporary file in tempFolder once the next begins, so a sheet of any length takes
// little memory. Throws ReportError when the workbook cannot be written.
class XlsxSheet {
public:
    // The rows a worksheet holds.
    static constexpr int maxRows = 1048576;

    // Errors name shownName, the file the user asked for.
    XlsxSheet(const QString& fileName, const QString& tempFolder, const QString& sheetName,
              const QString& shownName);
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    // Widths in characters of the default font.
    void setColumnWidth(int column, double width);
    void writeText(int row, int column, const QString& text, bool bold);
    // format: the spreadsheet's number format, empty for general.
    void writeNumber(int row, int column, double value, const QString& format, bool bold);
    // Rows above row stay in view while scrolling.
    void freezeRowsAbove(int row);
    void setAutoFilter(int firstRow, int lastRow, int lastColumn);
    // Completes the file.
    void close();

private:
    lxw_format* format(const QString& numberFormat, bool bold);
    void checkRow(int row) const;

    QString m_shownName;
    QByteArray m_tempFolder;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<std::pair<QString, bool>, lxw_format*> m_formats;
};

} // namespace platform::report
