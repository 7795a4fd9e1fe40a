#pragma once

#include "BandLines.h"

#include <QString>
#include <vector>

namespace platform::report {

class Band;
class Report;
class TextElement;

// The columns of a report laid out as a table: one per text of the detail band, left to
// right, each with the caption printed above it (in the innermost group header holding the
// captions, or in the page header). Other bands' values go under the column they overlap.
class SheetColumns {
public:
    struct Column {
        double left = 0;
        double right = 0;
        QString caption;
    };

    explicit SheetColumns(const Report& report);

    const std::vector<Column>& columns() const { return m_columns; }
    // The column a text belongs under: the one it overlaps most, else the nearest.
    int columnOf(const TextElement& element) const;
    // Whether a line of a band is the line of column captions.
    bool isCaptionLine(const BandLine& line) const;

private:
    bool findCaptions(const Band& band);
    int alignedColumn(const TextElement& label) const;

    std::vector<Column> m_columns;
};

} // namespace platform::report
