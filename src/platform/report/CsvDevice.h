#pragma once

#include "ExportProgress.h"
#include "platform/db/Variant.h"

#include <QString>

namespace platform::report {

class Report;

// Writes the report's flat table (FlatTable) into a CSV file as spreadsheets in Brazil read
// it: UTF-8 with a byte-order mark, ";" between fields, decimal comma, dates dd/mm/yyyy,
// fields quoted as RFC 4180 says, lines ended by CR LF. The file is written whole or not at all.
class CsvDevice {
public:
    // Generates the report page by page, keeping no page, and returns the rows written;
    // throws ReportError when the file cannot be written.
    static int write(Report& report, const QString& fileName, const ExportProgress& progress = {});
    static bool isCsvName(const QString& fileName);
    // A value as a field of the file.
    static QString field(const platform::db::Variant& value, const QString& format);
};

} // namespace platform::report
