#pragma once

#include "BandLines.h"
#include "SheetColumns.h"

#include <map>

namespace platform::report {

class Band;
class Report;
class XlsxSheet;
struct SheetCell;

// Writes a report into a worksheet in reading order, band by band as generation prints them:
// the page header once (title, filters), the column captions, then one row per printed line
// of group headers, detail, group footers and summary, each value under its column. Page
// headers after the first and page footers are left out.
class SheetWriter {
public:
    SheetWriter(const Report& report, XlsxSheet& sheet);

    void bandPrinted(const Band& band, const RenderContext& context);
    // Filters on the caption row; call after the last band.
    void finish();
    int rows() const { return m_row; }

private:
    void writeHeaderBlock(const Band& band, const RenderContext& context);
    void writeCaptions();
    void writeHeading(const BandLine& line, const RenderContext& context);
    void writeColumns(const BandLine& line, const RenderContext& context);
    void writeRow(const std::map<int, SheetCell>& cells);

    SheetColumns m_columns;
    XlsxSheet& m_sheet;
    int m_row = 0;
    int m_captionRow = -1;
    bool m_headerWritten = false;
};

} // namespace platform::report
