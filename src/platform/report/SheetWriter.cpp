#include "SheetWriter.h"

#include "Band.h"
#include "Group.h"
#include "Report.h"
#include "SheetCell.h"
#include "TextElement.h"
#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <algorithm>

namespace platform::report {

SheetWriter::SheetWriter(const Report& report, XlsxBook& book, XlsxSheet& sheet, int rowsPerSheet)
    : m_report(report), m_columns(report), m_book(book), m_sheets{&sheet},
      m_rowsPerSheet(rowsPerSheet) {
    sheet.setSummariesAbove();
}

int SheetWriter::groupOf(const Band& band) const {
    const std::vector<Group*>& groups = m_report.groups();
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g]->header() == &band || groups[g]->footer() == &band)
            return static_cast<int>(g);
    return 0;
}

void SheetWriter::bandPrinted(const Band& band, const RenderContext& context) {
    if (!m_headerWritten && band.kind() != Band::Kind::PageHeader) {
        m_headerWritten = true; // a report without a page header
        writeCaptions();
    }
    switch (band.kind()) {
    case Band::Kind::PageHeader:
        if (!m_headerWritten)
            writeHeaderBlock(band, context);
        break;
    case Band::Kind::PageFooter:
        break;
    case Band::Kind::GroupHeader:
        m_depth = groupOf(band);
        for (const BandLine& line : bandLines(band))
            if (!m_columns.isCaptionLine(line))
                writeHeading(line, context);
        ++m_depth;
        break;
    case Band::Kind::GroupFooter:
        m_depth = groupOf(band) + 1;
        for (const BandLine& line : bandLines(band))
            writeColumns(line, context);
        --m_depth;
        break;
    case Band::Kind::Detail:
        for (const BandLine& line : bandLines(band))
            writeColumns(line, context);
        break;
    case Band::Kind::Summary:
        m_depth = 0;
        for (const BandLine& line : bandLines(band))
            writeColumns(line, context);
        break;
    }
}

// The title and filters, each line's texts side by side; a blank row; the captions.
void SheetWriter::writeHeaderBlock(const Band& band, const RenderContext& context) {
    m_headerWritten = true;
    for (const BandLine& line : bandLines(band)) {
        if (m_columns.isCaptionLine(line))
            continue;
        std::map<int, SheetCell> cells;
        for (const TextElement* element : line.elements)
            if (SheetCell cell = SheetCell::of(*element, context); !cell.isEmpty())
                cells.emplace(static_cast<int>(cells.size()), std::move(cell));
        writeRow(cells);
    }
    ++m_row;
    writeCaptions();
}

void SheetWriter::writeCaptions() {
    std::map<int, SheetCell> cells;
    const auto& columns = m_columns.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].caption.isEmpty())
            cells[static_cast<int>(i)] = {false, 0, columns[i].caption, {}, true, {}, false};
    if (cells.empty())
        return;
    m_captionRow = m_row;
    writeRow(cells);
    m_sheets.back()->freezeRowsAbove(m_row);
}

// A group's heading ("Família: 1 - Matérias-primas") reads as one text in the first column.
void SheetWriter::writeHeading(const BandLine& line, const RenderContext& context) {
    SheetCell cell;
    cell.text = line.text(context);
    cell.bold = std::any_of(line.elements.begin(), line.elements.end(),
                            [](const TextElement* element) { return element->font().bold; });
    writeRow({{0, cell}}, m_depth);
}

void SheetWriter::writeColumns(const BandLine& line, const RenderContext& context) {
    std::map<int, SheetCell> cells;
    for (const TextElement* element : line.elements) {
        SheetCell cell = SheetCell::of(*element, context);
        if (cell.isEmpty())
            continue;
        const int column = std::max(m_columns.columnOf(*element), 0);
        auto [at, added] = cells.try_emplace(column, cell);
        if (!added) { // two texts under one column read as one text
            at->second.text = at->second.printedText() + QLatin1Char(' ') + cell.printedText();
            at->second.isNumber = false;
            at->second.displayMask.clear();
        }
    }
    writeRow(cells, m_depth);
}

void SheetWriter::writeRow(const std::map<int, SheetCell>& cells, int level) {
    if (cells.empty())
        return;
    if (m_row >= m_rowsPerSheet)
        continueSheet();
    XlsxSheet& sheet = *m_sheets.back();
    sheet.setRowLevel(m_row, level);
    for (const auto& [column, cell] : cells) {
        const bool spills = !cell.isNumber && !cells.contains(column + 1);
        if (cell.displayMask.isEmpty())
            m_widths.note(column, cell.text, cell.bold, cell.isNumber, spills);
        else
            m_widths.noteValue(column, cell.number, cell.isDate, cell.displayMask, cell.bold);
        if (cell.isNumber)
            sheet.writeNumber(m_row, column, cell.number, cell.format, cell.bold);
        else
            sheet.writeText(m_row, column, cell.text, cell.bold);
    }
    ++m_row;
}

// The rows go on in a new sheet, under the captions again.
void SheetWriter::continueSheet() {
    setFilter(*m_sheets.back(), m_captionRow, m_row - 1);
    XlsxSheet& next = m_book.addSheet(
        QStringLiteral("Relatório (%1)").arg(static_cast<qsizetype>(m_sheets.size()) + 1));
    next.setSummariesAbove();
    m_sheets.push_back(&next);
    m_rowsBefore += m_row;
    m_row = 0;
    m_captionRow = -1;
    writeCaptions();
}

void SheetWriter::setFilter(XlsxSheet& sheet, int captionRow, int lastRow) const {
    if (captionRow >= 0 && lastRow > captionRow && !m_columns.columns().empty())
        sheet.setAutoFilter(captionRow, lastRow, static_cast<int>(m_columns.columns().size()) - 1);
}

void SheetWriter::finish() {
    for (XlsxSheet* sheet : m_sheets)
        for (const auto& [column, width] : m_widths.widths())
            sheet->setColumnWidth(column, width);
    setFilter(*m_sheets.back(), m_captionRow, m_row - 1);
}

} // namespace platform::report
