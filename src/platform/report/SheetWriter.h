#pragma once

#include "BandLines.h"
#include "SheetColumnWidths.h"
#include "SheetColumns.h"

#include <map>
#include <vector>

namespace platform::report {

class Band;
class Report;
class XlsxBook;
class XlsxSheet;
struct SheetCell;

// Writes a report into a worksheet in reading order, band by band as generation prints them:
// the page header once (title, filters), the column captions, then one row per printed line
// of group headers, detail, group footers and summary, each value under its column. Page
// headers after the first and page footers are left out. Rows inside a group carry an outline
// level below its heading, so that a reader folds families or cost objects. Past the rows a
// sheet holds, the rows continue on "Relatório (2)", "Relatório (3)" … each under the captions.
class SheetWriter {
public:
    SheetWriter(const Report& report, XlsxBook& book, XlsxSheet& sheet, int rowsPerSheet);

    void bandPrinted(const Band& band, const RenderContext& context);
    // Column widths and filters on the caption row; call after the last band.
    void finish();
    // Rows written on every sheet.
    int rows() const { return m_rowsBefore + m_row; }

private:
    void writeHeaderBlock(const Band& band, const RenderContext& context);
    void writeCaptions();
    void writeHeading(const BandLine& line, const RenderContext& context);
    void writeColumns(const BandLine& line, const RenderContext& context);
    void writeRow(const std::map<int, SheetCell>& cells, int level = 0);
    void continueSheet();
    void setFilter(XlsxSheet& sheet, int captionRow, int lastRow) const;
    int groupOf(const Band& band) const;

    const Report& m_report;
    SheetColumns m_columns;
    SheetColumnWidths m_widths;
    XlsxBook& m_book;
    std::vector<XlsxSheet*> m_sheets;
    int m_row = 0; // in the last sheet
    int m_rowsBefore = 0;
    int m_rowsPerSheet;
    int m_captionRow = -1; // in the last sheet
    bool m_headerWritten = false;
    // Groups open at the current row: its outline level.
    int m_depth = 0;
};

} // namespace platform::report
