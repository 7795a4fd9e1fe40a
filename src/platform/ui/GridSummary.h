#pragma once

#include <QString>
#include <optional>

namespace platform::ui {

class QueryTableModel;

enum class SummaryKind { Count, Sum, Min, Max, Average };

// A footer summary under one column of a grid view. The format is literal text followed by a
// number pattern: "Total:,0" shows "Total:1.234" (a comma asks for thousands separators, the
// zeros after a point give the decimals).
struct GridSummary {
    int column = 0;
    SummaryKind kind = SummaryKind::Count;
    QString format = QStringLiteral(",0");
};

QString formatSummary(const QString& format, double value);

// The summary's value over every row of the model's query (fetching what is still unread
// unless only a count is asked), or nothing while no query is open.
std::optional<double> computeSummary(QueryTableModel& model, const GridSummary& summary);

} // namespace platform::ui
