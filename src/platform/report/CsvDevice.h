#pragma once

#include "ExportProgress.h"

#include <QString>

namespace platform::report {

class Report;

// Writes the report's flat table (FlatTable) into a CSV file as spreadsheets in Brazil read
// it: UTF-8 with a byte-order mark, ";" between fields, decimal comma, dates dd/mm/yyyy,
// fields quoted as RFC 4180 says, lines ended by CR LF; a text a spreadsheet would run as a
// formula ("=2*3", "@SUM(A1)", "-A1") starts with an apostrophe. The file is written whole or not
// at all.
class CsvDevice {
public:
    // Rows between two calls of an export's progress: about a page of a detailed listing.
    static constexpr int rowsPerStep = 64;

    // Writes the rows as the report's query yields them, laying out no page, and returns them;
    // progress hears of each rowsPerStep rows. Throws ReportError when the file cannot be written.
    static int write(Report& report, const QString& fileName, const ExportProgress& progress = {});
    static bool isCsvName(const QString& fileName);
};

} // namespace platform::report
