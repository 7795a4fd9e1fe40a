#pragma once

#include "RenderContext.h"

#include <QString>

namespace platform::db {
class Variant;
}

namespace platform::report {

class TextElement;

// What a printed text becomes in a spreadsheet: numbers and dates stay values, in the number
// format of the layout's display format; everything else is the printed text.
struct SheetCell {
    bool isNumber = false;
    double number = 0;
    // The text as printed.
    QString text;
    // The spreadsheet's number format; empty: general.
    QString format;
    bool bold = false;
    // Set for a number or date whose printed text is its value under this display format: the
    // text is left out (SheetCell::of) and the value measured instead, where a text is needed.
    QString displayMask;
    bool isDate = false;

    bool isEmpty() const { return !isNumber && text.isEmpty(); }

    // The cell of an element as printed now: its value (TextElement::sheetCell), text and font;
    // a number or date under a display format has no text (see displayMask).
    static SheetCell of(const TextElement& element, const RenderContext& context);
    // The text of such a cell, as printed.
    QString printedText() const;
    // A number in a spreadsheet number format.
    static SheetCell numeric(double value, const QString& format);
    // A database value printed in a display format: numbers and dates keep their value.
    static SheetCell ofValue(const platform::db::Variant& value, const QString& mask);
    // A display format ("#,0.00;-#,0.00", "dd/mm/yyyy hh:nn") in the spreadsheet's notation.
    static QString spreadsheetFormat(const QString& mask);

private:
    static QString sheetFormat(const QString& mask);
};

} // namespace platform::report
