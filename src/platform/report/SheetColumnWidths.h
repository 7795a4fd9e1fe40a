#pragma once

#include <QString>
#include <map>

namespace platform::report {

// The width each column of a worksheet needs to show its cells whole, in the spreadsheet's
// unit: the width of a digit of the workbook's font (Calibri 11), as readers measure columns.
// Texts are measured in Arial 11, whose letters are wider for their digits than Calibri's (and
// its stand-ins'), so a width that holds the Arial text holds the one on screen.
class SheetColumnWidths {
public:
    // A cell of column. A text whose right-hand neighbour is empty spills over it and asks for
    // no width; a long text is cut at kMaxTextWidth, a number or date is never cut.
    void note(int column, const QString& text, bool bold, bool isNumber, bool spills);
    const std::map<int, double>& widths() const { return m_widths; }

    static constexpr double kMaxTextWidth = 50;
    // Room for the reader's inner padding on both sides of a cell.
    static constexpr double kMargin = 2;

private:
    std::map<int, double> m_widths;
};

} // namespace platform::report
