#include "XlsxPrintSetup.h"

#include <xlsxwriter.h>

namespace platform::report {

namespace {
constexpr uint8_t kPaperA4 = 9;
// A header or footer holds at most 255 characters, its codes included.
constexpr qsizetype kTitleRoom = 200;
} // namespace

void XlsxPrintSetup::apply(lxw_worksheet* sheet) const {
    worksheet_set_paper(sheet, kPaperA4);
    if (landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    // "&" starts a code in a header: the title's own are doubled.
    const QString shown = title.left(kTitleRoom).replace(QLatin1Char('&'), QStringLiteral("&&"));
    worksheet_set_header(sheet, (QStringLiteral("&C&B") + shown).toUtf8().constData());
    worksheet_set_footer(sheet, "&CPágina &P de &N");
}

void XlsxPrintSetup::repeatCaptions(lxw_worksheet* sheet, int captionRow) {
    if (captionRow >= 0)
        worksheet_repeat_rows(sheet, lxw_row_t(captionRow), lxw_row_t(captionRow));
}

} // namespace platform::report
