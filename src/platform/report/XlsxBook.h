#pragma once

#include "XlsxPrintSetup.h"

#include <QByteArray>
#include <QString>
#include <locale.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct lxw_chart;
struct lxw_workbook;
struct lxw_format;

namespace platform::report {

class XlsxSheet;

// An XLSX workbook written with libxlsxwriter, sheet by sheet and each row after row: a row goes
// to a temporary file in tempFolder once the next begins, so a sheet of any length takes
// little memory. Throws ReportError when the workbook cannot be written.
class XlsxBook {
public:
    // Errors name shownName, the file the user asked for.
    XlsxBook(const QString& fileName, const QString& tempFolder, const QString& shownName);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // How the sheets added from now on print.
    void setPrintSetup(const XlsxPrintSetup& setup) { m_print = setup; }
    // A new sheet after the others; the workbook owns it.
    XlsxSheet& addSheet(const QString& name);
    // A new chart of a libxlsxwriter type (LXW_CHART_COLUMN …); the workbook owns it.
    lxw_chart* addChart(int type);
    // Completes the file.
    void close();

    // format: the spreadsheet's number format, empty for general.
    lxw_format* format(const QString& numberFormat, bool bold);

    // libxlsxwriter prints numbers and widths with printf: under a regional locale with a
    // decimal comma (QApplication adopts the user's) the workbook would hold "1234,5". While
    // one lives, this thread prints numbers the C way.
    class CNumbers {
    public:
        CNumbers();
        ~CNumbers();
        CNumbers(const CNumbers&) = delete;
        CNumbers& operator=(const CNumbers&) = delete;

    private:
        locale_t m_previous;
    };

private:
    QString m_shownName;
    QByteArray m_tempFolder;
    lxw_workbook* m_book = nullptr;
    XlsxPrintSetup m_print;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
    std::map<std::pair<QString, bool>, lxw_format*> m_formats;
};

} // namespace platform::report
