#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace platform::report {

// What a file written from a report says of itself: a PDF's document information.
struct DocumentInfo {
    QString title;
    // What the report holds, such as its filters.
    QString subject;
    QString author;
    // The program that made it and its version.
    QString creator;
    // What the report was asked for (filters, options), each named: a workbook lists them.
    std::vector<std::pair<QString, QString>> parameters;
};

} // namespace platform::report
