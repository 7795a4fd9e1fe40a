#pragma once

#include <QString>

struct lxw_worksheet;

namespace platform::report {

// How a sheet of the workbook prints: on A4 in the report's orientation, one page wide, a header
// with the report's title and a footer with the page number; the column captions repeat at the
// top of every printed page.
struct XlsxPrintSetup {
    QString title;
    bool landscape = false;

    void apply(lxw_worksheet* sheet) const;
    // The caption row, above the rows that scroll, prints on every page.
    static void repeatCaptions(lxw_worksheet* sheet, int captionRow);
};

} // namespace platform::report
