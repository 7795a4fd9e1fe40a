#pragma once

#include "DisplayFormat.h"

#include <QString>
#include <map>
#include <vector>

namespace platform::db {
class Variant;
}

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
    // A database value shown under a display format (DisplayFormat::formatValue), measured
    // without its text when a value of the same shape (digits, signs, section) was measured.
    void noteValue(int column, const platform::db::Variant& value, const QString& mask,
                   bool bold = false);
    // The same for a number, or a date's day number, of a sheet's cell.
    void noteValue(int column, double number, bool isDate, const QString& mask, bool bold);
    const std::map<int, double>& widths() const { return m_widths; }

    static constexpr double kMaxTextWidth = 50;
    // Room for the reader's inner padding on both sides of a cell.
    static constexpr double kMargin = 2;

private:
    // What sets a value's width, when its text is not needed to know it.
    struct Shape {
        int kind = 0; // 1 number under a mask, 2 whole number, 3 date
        DisplayFormat::NumberMask::Shape number;
        QString mask;
        bool bold = false;
        bool operator==(const Shape&) const = default;
    };
    bool shapeOf(const platform::db::Variant& value, const QString& mask, Shape& shape) const;
    double digitsWide(const QString& text, bool bold);

    std::map<int, double> m_widths;
    std::map<int, std::vector<Shape>> m_measured;
    // Fonts and the digit's width, found at the first note.
    int m_fonts[2] = {-1, -1};
    double m_digit[2] = {0, 0};
    int m_evenDigits[2] = {-1, -1}; // whether every digit is as wide as "0"
};

} // namespace platform::report
