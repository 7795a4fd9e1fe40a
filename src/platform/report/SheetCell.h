#pragma once

#include "RenderContext.h"

#include <QString>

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

    bool isEmpty() const { return !isNumber && text.isEmpty(); }

    static SheetCell of(const TextElement& element, const RenderContext& context);
    // A display format ("#,0.00;-#,0.00", "dd/mm/yyyy hh:nn") in the spreadsheet's notation.
    static QString spreadsheetFormat(const QString& mask);
};

} // namespace platform::report
