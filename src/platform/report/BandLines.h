#pragma once

#include "RenderContext.h"

#include <QString>
#include <vector>

namespace platform::report {

class Band;
class TextElement;

// A line of text a band prints: its visible text elements at one height, left to right.
// Outlines and spreadsheets read a band line by line, as a person does.
struct BandLine {
    double top = 0;
    std::vector<const TextElement*> elements;

    // The line's texts now, joined by single spaces; empty texts left out.
    QString text(const RenderContext& context) const;
};

// The lines of a band, top to bottom.
std::vector<BandLine> bandLines(const Band& band);

} // namespace platform::report
