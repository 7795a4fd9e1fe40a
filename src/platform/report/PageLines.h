#pragma once

#include <QString>
#include <vector>

namespace platform::report {

class Page;

// A page read as a person reads it: its texts grouped into lines (baselines within half a
// millimetre), top to bottom, each line left to right.
struct PageLine {
    double top = 0;    // millimetres
    double bottom = 0; // millimetres
    QString text;
};

std::vector<PageLine> pageLines(const Page& page);

} // namespace platform::report
